#pragma once
// The input of bazi batch, read one row at a time: CSV whose first line names the
// columns (date,time,sex,name,place,longitude,latitude,lunar,leap, any of them, in
// any order), or JSON lines (one flat object per line with the same keys). The form
// is told by the first line that is not empty: '{' starts JSON lines.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace bazi::cli {

// The fields a row gives; each unset when the row does not give it.
struct BatchRow {
    std::optional<std::string> date, time, name, place, longitude, latitude;
    std::optional<bool> male, lunar, leap;
};

class BatchReader {
  public:
    explicit BatchReader(std::istream& in) : in_(in) {}

    enum class Result {
        Row,        // a row: `row` holds its fields, or `error` says why it is refused
        End,        // no more rows (or the stream failed: ReadError)
        BadHeader,  // the CSV header names a column that does not exist (HeaderError)
    };
    // The next row that is not empty; `line` is its line number in the input (1-based).
    Result Next(BatchRow& row, std::size_t& line, std::string& error);

    std::uintmax_t BytesRead() const { return bytes_; }
    const std::string& HeaderError() const { return headerError_; }
    const std::string& ReadError() const { return readError_; }

  private:
    enum class Form { Unknown, Csv, Json };
    bool NextLine(std::string& text);

    std::istream& in_;
    Form form_ = Form::Unknown;
    std::vector<int> columns_;  // CSV: the field of each column
    std::size_t line_ = 0;
    std::uintmax_t bytes_ = 0;
    std::string headerError_;
    std::string readError_;
};

// The fields of one CSV line: separated by commas; a field in double quotes may hold
// commas and doubled quotes. False when a quote is not closed.
bool SplitCsvLine(const std::string& line, std::vector<std::string>& fields);

// The keys and values of one flat JSON object (strings, numbers, true, false, null;
// numbers and literals as their text). False, with the reason, when it is not one.
bool ParseFlatJsonObject(const std::string& text,
                         std::vector<std::pair<std::string, std::string>>& members,
                         std::string& error);

}  // namespace bazi::cli
