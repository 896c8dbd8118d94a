// The shared text print: the body walk over the row kinds, printer bytes and the raw job.
#include "reports/text_print.h"

#include "common/raw_print.h"
#include "common/turkish.h"
#include "reports/table_export.h"

namespace orv::reports {

// Rows are walked by index so a Separator can consume the row after it with ++i; that row,
// whatever its kind, is printed by totalLine and skipped by the loop.
void TextLayout::body(const ReportTable& table, std::vector<std::string>& out, int& pageNo) const {
  const auto& rows = table.rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const ReportRow& row = rows[i];
    switch (row.kind) {
      case RowKind::Blank: out.emplace_back(); break;
      case RowKind::Rule: out.push_back(ruleLine()); break;
      case RowKind::Separator:
        out.push_back(ruleLine());
        // The grand-total row follows; a report without one still gets its (empty) line.
        out.push_back(totalLine(i + 1 < rows.size() ? rows[++i] : row));
        break;
      case RowKind::PageEnd:
        // pageNo is shared by reference with the caller, so each page end advances the number the
        // next header prints, and numbering goes on across calls.
        pageEnd(out, row);
        ++pageNo;
        header(out, pageNo);
        break;
      case RowKind::GroupTotal: out.push_back(groupTotalLine(row)); break;
      case RowKind::GrandTotal:   // reached only without its "6" row
        out.push_back(totalLine(row));
        break;
      case RowKind::Data: out.push_back(dataLine(row)); break;
    }
  }
}

std::vector<std::string> textLines(const ReportTable& table, const TextLayout& layout, int flags) {
  std::vector<std::string> out;
  int pageNo = 1;
  // Numbering starts at 1 and the header is printed only with kTextHeader.
  if (flags & kTextHeader) layout.header(out, pageNo);
  layout.body(table, out, pageNo);
  // The final page end uses the table's last row and is left out for an empty table.
  if ((flags & kTextFinalEnd) && table.rowCount() > 0)
    layout.pageEnd(out, table.row(table.rowCount() - 1));
  return out;
}

std::string textBytes(const std::vector<std::string>& lines, const std::string& indent,
                      bool codePage857) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += printerText(indent + line, codePage857);
    bytes += "\r\n";
  }
  // The form feed ejects the last page; it is written once after all lines, even when there are
  // none.
  bytes += "\f\r\n";
  return bytes;
}

Status printText(const std::vector<std::string>& lines, const std::string& indent,
                 bool codePage857, const TextTarget& target) {
  RawPrintJob job(codePage857);
  job.setDocumentName(target.documentName);
  job.setPrinterName(target.printerName);
  if (!target.outputFile.empty()) job.setOutputFile(target.outputFile);
  // Each step returns the print error at its first failure, so no later line is sent.
  if (!job.start()) return Status::error(kPrintErrorText);
  for (const std::string& line : lines)
    if (!job.writeLine(indent + line)) return Status::error(kPrintErrorText);
  if (!job.formFeed() || !job.end()) return Status::error(kPrintErrorText);
  return Status::ok();
}

TextPrintSink::TextPrintSink(const TextLayout& layout, int flags, std::string indent, bool codePage857,
                             const TextTarget& target)
    : layout_(layout), flags_(flags), indent_(std::move(indent)), job_(codePage857), target_(target) {}

Status TextPrintSink::start() {
  job_.setDocumentName(target_.documentName);
  job_.setPrinterName(target_.printerName);
  if (!target_.outputFile.empty()) job_.setOutputFile(target_.outputFile);
  if (!job_.start()) status_ = Status::error(kPrintErrorText);
  started_ = status_.isOk();
  return status_;
}

void TextPrintSink::write(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // Once status_ holds a failure no further line is sent, and the first failure is the one kept.
    if (!status_) return;
    if (!job_.writeLine(indent_ + line)) status_ = Status::error(kPrintErrorText);
  }
}

void TextPrintSink::page(const ReportTable& rows, bool last) {
  if (!started_ || !status_) return;
  lines_.clear();
  // The header comes only before the first page; pageNo_ lives across pages, so the page ends in
  // body keep numbering.
  if (first_ && (flags_ & kTextHeader)) layout_.header(lines_, pageNo_);
  first_ = false;
  layout_.body(rows, lines_, pageNo_);
  // lastRow_ keeps the last row seen over all pages, so a last page with no rows still gets its
  // final page end from an earlier page's row.
  if (rows.rowCount() > 0) lastRow_ = rows.row(rows.rowCount() - 1);
  if (last && (flags_ & kTextFinalEnd) && lastRow_) layout_.pageEnd(lines_, *lastRow_);
  write(lines_);
}

Status TextPrintSink::finish() {
  // Without a successful start, including a second call to finish, the result is the print error.
  if (!started_) return Status::error(kPrintErrorText);
  if (status_ && (!job_.formFeed() || !job_.end())) status_ = Status::error(kPrintErrorText);
  // Any failure, from an earlier page or from the form feed or end, aborts the job.
  if (!status_) job_.abort();
  started_ = false;
  return status_;
}

std::string printFileName(const std::string& chosen) { return withDefaultExtension(chosen, ".TXT"); }

// The same as pad() with one blank as fill, counting the text's characters once: a long
// report pads every field of every line.
std::string field(const std::string& text, int width, Align align) {
  // A width of zero or less gives an empty field. Centre puts the odd blank before the text: "abc"
  // in width 6 lacks 3, so 2 go before and 1 after, giving "  abc "; a text as long as the width
  // or longer is cut to width characters.
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  const size_t length = charLength(text);
  if (length >= w) return leftChars(text, w);
  const size_t missing = w - length;
  const size_t before = align == Align::Left ? 0 : (missing + 1) / 2;
  std::string out(before, ' ');
  out += text;
  out.append(missing - before, ' ');
  return out;
}

std::string joinFields(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ' ';
    out += fields[i];
  }
  return out;
}

// Widths {3, 2} give "--- --".
std::string dashes(const std::vector<int>& widths) {
  std::vector<std::string> parts;
  for (int w : widths) parts.emplace_back(static_cast<size_t>(w), '-');
  return joinFields(parts);
}

std::string controlText(const std::string& bytes) {
  std::u32string text;
  // Each byte becomes the code point of the same value, so bytes 0x80 to 0xFF turn into two-byte
  // UTF-8 sequences.
  for (unsigned char b : bytes) text.push_back(b);
  return toUtf8(text);
}

}  // namespace orv::reports
