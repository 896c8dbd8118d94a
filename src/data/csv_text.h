// CSV of the batch commands. Files are read as spreadsheet programs write them: the field
// separator taken from the header line ("," or ";" or a tab), fields quoted with '"' when they
// hold a separator, a quote or a line break, UTF-8 with or without a byte-order mark or the
// Windows Turkish code page 1254, "\r\n" or "\n" line ends. Under "," numbers carry a decimal
// point; under ";" or a tab a decimal comma and "." between thousands ("12.345,67"). Dates
// are read as yyyy-mm-dd or dd.mm.yyyy. Files are read record by record, so memory does not
// grow with the file.
#pragma once

#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "common/result.h"

namespace orv::csv {

struct Record {
  int line = 0;  // line of the file where the record starts (from 1)
  std::vector<std::string> fields;
};

enum class Encoding { Auto, Utf8, Cp1254 };
// "utf-8" or "cp1254" (also "windows-1254"), as --encoding takes them.
std::optional<Encoding> encodingByName(std::string_view name);

// The largest amount an import accepts: beyond it a double no longer holds whole kuruş.
inline constexpr double kLargestAmount = 1e15;

// Records of a CSV file, one at a time. Blank lines are skipped.
class Reader {
 public:
  // Opens the file and reads its header line. Refused: a missing or unreadable file, a folder,
  // an empty file, a header with more than one kind of separator.
  static Result<std::unique_ptr<Reader>> open(const std::string& path,
                                              Encoding encoding = Encoding::Auto);

  const Record& header() const { return header_; }
  char separator() const { return separator_; }
  bool decimalComma() const { return separator_ != ','; }
  Encoding encoding() const { return encoding_; }
  // One line for the user when the file was not UTF-8 and is read as code page 1254.
  const std::string& encodingNotice() const { return notice_; }

  // The next record; false at the end of the file. An unclosed quote, or a field longer than
  // a megabyte, is an error naming the line where it began; reading stops there.
  Result<bool> next(Record& record);

 private:
  Reader() = default;
  bool fill();
  int get();  // next byte, -1 at the end
  Result<bool> readRecord(Record& record, bool detectSeparator);

  std::ifstream in_;
  std::vector<char> buffer_;
  size_t pos_ = 0, end_ = 0;
  int line_ = 1;
  char separator_ = ',';
  Encoding encoding_ = Encoding::Utf8;
  std::string notice_;
  Record header_;
};

// The problem of a text field: invalid UTF-8, or a control character (line ends and tabs are
// allowed only where `multiLine`). nullopt when the text is sound.
std::optional<std::string> textProblem(std::string_view text, bool multiLine);

// Windows-1254 bytes as UTF-8. Bytes the code page leaves undefined become C1 control
// characters, which textProblem refuses.
std::string cp1254ToUtf8(std::string_view bytes);

// Numbers: "." decimal, or with `decimalComma` "," decimal and "." between groups of three
// digits. Empty gives 0; not finite or not a number gives nullopt.
std::optional<double> parseNumber(std::string_view text, bool decimalComma = false);
std::optional<Date> parseDate(std::string_view text);          // empty gives the zero date
std::optional<long long> parseInteger(std::string_view text);  // empty gives 0
std::optional<bool> parseLogical(std::string_view text);       // "0"/"1"; empty gives false

std::string formatNumber(double value);  // shortest round-trip text, "." decimal, no exponent
std::string formatDate(Date date);       // yyyy-mm-dd; empty for the zero date

// Writes records: plain ("," separated, "\n", numbers with ".", dates yyyy-mm-dd) or for a
// spreadsheet program set to Turkish (a UTF-8 byte-order mark first, ";" separated, "\r\n",
// decimal comma without thousands separators, dates dd.mm.yyyy).
class Writer {
 public:
  Writer(std::ostream& out, bool excel);
  void record(const std::vector<std::string>& fields);
  std::string number(double value) const;
  std::string date(Date date) const;
  std::string quote(std::string_view field) const;

 private:
  std::ostream& out_;
  bool excel_;
};

// What an import or its dry run found.
struct ImportSummary {
  static constexpr size_t kProblemsKept = 100;
  long long rows = 0;                  // sound rows read; saved when `saved`
  bool saved = false;
  std::vector<std::string> problems;   // the first problems, each naming line and field
  long long problemCount = 0;          // all problems; nothing is saved when not 0
  std::vector<std::string> warnings;   // the encoding notice, values worth a second look
  void addProblem(std::string text);
};

// The message of an import error, naming line and field: "Satır 3, Oran: sayı değil ("x")".
// The value is shown with control characters and invalid bytes escaped, cut at 60 characters.
std::string fieldError(int line, std::string_view field, std::string_view what,
                       std::string_view value = {});
std::string lineError(int line, std::string_view what);

// A record whose number of fields differs from the header's (a separator inside an unquoted
// field, a short row): the message naming the line, else nullopt.
std::optional<std::string> fieldCountProblem(const Record& record, const Record& header,
                                             char separator);

// The known name closest to `name` (Turkish case ignored), when it is close enough to be a
// likely typing slip; else empty.
std::string closestName(std::string_view name, const std::vector<std::string>& known);

}  // namespace orv::csv
