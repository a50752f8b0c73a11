#pragma once
// The equation of time of a moment: apparent minus mean solar time.

namespace bazi::calendar {

// Seconds by which apparent (sundial) solar time runs ahead of mean solar time at the
// moment `jdUT` (a Julian day in universal time). Good to about a second in
// -850..2100; the uncertainty of the Earth's rotation in antiquity adds its own.
double EquationOfTimeSeconds(double jdUT);

// The model's ΔT = TT - UT in seconds for a decimal year, as used above.
double ModelDeltaTSeconds(double year);

}  // namespace bazi::calendar
