// Measures the solar terms of bazi-almanac-gen against an independent ephemeris: the npm
// package swisseph-wasm, whose data file holds the compressed JPL DE431 planetary files for
// 1800..2400 (outside them the package falls back to its analytic series, which the report
// marks). Only this measurement uses it; the build never does. Moments are compared in TT,
// so Delta T does not enter.
//   cmake --build --preset default --target bazi-almanac-gen
//   ./build/default/gen/almanac/bazi-almanac-gen --dump-terms-tt -850..2101 > /tmp/terms-tt.txt
//   cd /tmp && npm install swisseph-wasm
//   NODE_PATH=/tmp/node_modules node gen/measure/term-accuracy.mjs /tmp/terms-tt.txt [STEP]
// STEP takes every STEP-th year (default 1). Prints, per era, the rms and the largest
// difference in seconds and which ephemeris of the package answered.
import fs from 'fs';
import path from 'path';
import {pathToFileURL} from 'url';
// The package is found in the first folder of NODE_PATH (ES modules ignore NODE_PATH).
const modules = (process.env.NODE_PATH || 'node_modules').split(':')[0];
const entry = path.resolve(modules, 'swisseph-wasm/src/swisseph.js');
const SwissEph = (await import(pathToFileURL(entry).href)).default;

const [file, stepText] = process.argv.slice(2);
const step = Number(stepText || 1);
const swe = new SwissEph();
await swe.initSwissEph();
const FLAGS = swe.SEFLG_SWIEPH | swe.SEFLG_SPEED;

// Apparent geocentric longitude of the Sun (true equinox and ecliptic of date, aberration
// and nutation), degrees, and its rate in degrees per day.
function sun(jdTT, flags = FLAGS) {
  const r = swe.calc(jdTT, swe.SE_SUN, flags);
  return {lon: r.longitude, speed: r.longitudeSpeed};
}
const wrap180 = (d) => ((d + 540) % 360) - 180;
// The TT moment when the Sun's longitude reaches `target`, starting from `guess`.
function reach(target, guess, flags = FLAGS) {
  let jd = guess;
  for (let i = 0; i < 10; i++) {
    const s = sun(jd, flags);
    const dt = wrap180(target - s.lon) / s.speed;
    jd += dt;
    if (Math.abs(dt) < 1e-9) break;
  }
  return jd;
}

const eras = [
  {name: '-850..-501', from: -850, to: -501},
  {name: '-500..-1', from: -500, to: -1},
  {name: '0..499', from: 0, to: 499},
  {name: '500..999', from: 500, to: 999},
  {name: '1000..1299', from: 1000, to: 1299},
  {name: '1300..1582', from: 1300, to: 1582},
  {name: '1583..1699', from: 1583, to: 1699},
  {name: '1700..1799', from: 1700, to: 1799},
  {name: '1800..1899', from: 1800, to: 1899},
  {name: '1900..2050', from: 1900, to: 2050},
  {name: '2051..2101', from: 2051, to: 2101},
];
const stats = eras.map(() => ({n: 0, sum2: 0, max: 0}));
// Where the package has DE431, its analytic series against it: how far the reference of
// the earlier eras can be trusted.
const MOSEPH = swe.SEFLG_MOSEPH | swe.SEFLG_SPEED;
let seriesMax = 0;
for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
  if (!line) continue;
  const [y, n, jdText] = line.split(' ');
  const year = Number(y);
  if ((year - -850) % step !== 0) continue;
  const ours = Number(jdText);
  const target = (285 + 15 * (Number(n) - 1)) % 360;
  const theirs = reach(target, ours);
  const diff = (ours - theirs) * 86400;
  if (year >= 1800) seriesMax = Math.max(seriesMax, Math.abs(reach(target, ours, MOSEPH) - theirs) * 86400);
  const e = eras.findIndex((r) => year >= r.from && year <= r.to);
  if (e < 0) continue;
  const s = stats[e];
  s.n++;
  s.sum2 += diff * diff;
  s.max = Math.max(s.max, Math.abs(diff));
}
console.log('era          terms   rms s   max s   reference');
eras.forEach((r, i) => {
  const s = stats[i];
  if (s.n === 0) return;
  const ref = r.from >= 1800 ? 'DE431 (package data)' : 'analytic fallback';
  console.log(`${r.name.padEnd(12)} ${String(s.n).padStart(6)} ${Math.sqrt(s.sum2 / s.n).toFixed(3).padStart(7)} ` +
              `${s.max.toFixed(3).padStart(7)}   ${ref}`);
});
console.log(`analytic series against DE431, 1800..2101: ${seriesMax.toFixed(3)} s at most`);
swe.close();
