// The text print of a report table: lines for a dot-matrix printer (or a text file), built as a
// pure function of the table and the layout, then turned into printer bytes and handed to a
// raw print job.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/raw_print.h"
#include "common/result.h"
#include "reports/report_table.h"

namespace orv::reports {

inline constexpr const char* kPrintErrorText =
    "Yazıcıya bilgi gönderilirken bir hata oluştu. Yazdırma işlemi iptal ediliyor...";
inline constexpr const char* kPrintDoneText = "Baskı Tamamlandı...";

// Text print flags.
inline constexpr int kTextHeader = 1;    // page header before the body
inline constexpr int kTextFinalEnd = 2;  // page end after the body

// A report's text layout: the page header, the line of each row kind and the page end.
// The body walk is shared: "2" an empty line, "3" the rule, "4" the group total, "6" the rule
// and then the line of the following "5" row, "S" the page end, the next page number and its
// header.
class TextLayout {
 public:
  virtual ~TextLayout() = default;
  virtual std::string ruleLine() const = 0;
  virtual void header(std::vector<std::string>& out, int pageNo) const = 0;
  virtual std::string dataLine(const ReportRow& row) const = 0;
  virtual std::string totalLine(const ReportRow& row) const = 0;          // the "5" row
  virtual std::string groupTotalLine(const ReportRow& row) const { return totalLine(row); }  // "4"
  virtual void pageEnd(std::vector<std::string>& out, const ReportRow& row) const = 0;
  virtual void body(const ReportTable& table, std::vector<std::string>& out, int& pageNo) const;
};

// The lines of the whole print, without the indent.
std::vector<std::string> textLines(const ReportTable& table, const TextLayout& layout, int flags);

// Indent + line, converted for the printer, CR LF after each; the form feed "\f\r\n" at the end.
std::string textBytes(const std::vector<std::string>& lines, const std::string& indent,
                      bool codePage857);

// Where a text print goes: a queue (empty: the default printer) or a file (style 3).
struct TextTarget {
  std::string printerName;
  std::string outputFile;
  std::string documentName;
};

// Sends the lines through one raw print job; any failed step aborts the job and gives the print
// error, so a print is reported as done only when every step succeeded.
Status printText(const std::vector<std::string>& lines, const std::string& indent,
                 bool codePage857, const TextTarget& target);

// The text print of a streamed build: one raw job, written page by page as the build hands
// the pages over; the same bytes as printText over textLines of the whole table.
class TextPrintSink : public PageSink {
 public:
  TextPrintSink(const TextLayout& layout, int flags, std::string indent, bool codePage857,
                const TextTarget& target);
  Status start();    // opens the job: the print error when it cannot be opened
  void page(const ReportTable& rows, bool last) override;
  Status finish();   // the form feed and the end of the job; the first failure of any step

 private:
  void write(const std::vector<std::string>& lines);

  const TextLayout& layout_;
  int flags_;
  std::string indent_;
  RawPrintJob job_;
  TextTarget target_;
  Status status_;
  int pageNo_ = 1;
  bool started_ = false, first_ = true;
  std::optional<ReportRow> lastRow_;   // for the final page end
  std::vector<std::string> lines_;
};

// The print file of style 3: a chosen name whose file part has no "." gets ".TXT".
std::string printFileName(const std::string& chosen);

// Helpers of fixed-width layouts.
enum class Align { Left, Centre };
std::string field(const std::string& text, int width, Align align = Align::Left);
std::string joinFields(const std::vector<std::string>& fields);   // one space between
std::string dashes(const std::vector<int>& widths);                // the rule line
// UTF-8 text of printer control bytes (each byte as the character of that code).
std::string controlText(const std::string& bytes);

}  // namespace orv::reports
