/*
 * Checks the JSON file format of a drawn form page. formPageToJson and formPageFromJson must
 * round-trip every operation kind, and reading must refuse anything that is not a valid form page.
 * samplePage builds one page using each FormOp kind, with escaped and non-ASCII text, a negative
 * coordinate and a message. expectSamePage compares the pages field by field. The refusal test
 * feeds non-JSON text, other formats, an unknown version, and bodies with bad resolutions, missing
 * or unknown ops and out-of-range or wrongly typed values; each must fail with a message.
 */
#include "forms/form_page_file.h"

#include <gtest/gtest.h>

namespace orv::forms {
namespace {

FormPage samplePage() {
  FormPage page;
  // resX and resY differ, so swapping the two fields when writing or reading would fail the
  // comparison.
  page.resX = 600;
  page.resY = 300;
  page.portrait = false;
  page.paperWidth = 700;
  page.paperLength = 350;
  FormOp font = FormOp::of(FormOp::Kind::Font);
  font.font = {"Arial Tur", 42, 0x123456, true, false, true};
  FormOp pen = FormOp::of(FormOp::Kind::Pen);
  pen.style = 2;
  pen.width = 3;
  pen.color = 0xFF00FF;
  FormOp fill = FormOp::of(FormOp::Kind::Fill);
  // The fill starts at x -5, so a negative coordinate must survive the round trip.
  fill.x = -5, fill.y = 10, fill.x2 = 400, fill.y2 = 80, fill.color = 0xC0C0C0;
  FormOp text = FormOp::of(FormOp::Kind::Text);
  text.x = 12, text.y = 14, text.left = 10, text.top = 10, text.right = 400, text.bottom = 80;
  // The text holds quotes, a backslash, CRLF and Turkish letters; the writer must escape or encode
  // them and the reader restore them exactly.
  text.text = "Teslim \"alan\": Ayşe Çınar\r\nİkinci satır \\ ";
  FormOp rotated = FormOp::of(FormOp::Kind::RotatedText);
  rotated.x = 100, rotated.y = 900, rotated.angle = 90, rotated.size = 30, rotated.text = "Düşey";
  FormOp picture = FormOp::of(FormOp::Kind::Picture);
  picture.x2 = 600, picture.y2 = 300, picture.text = "/formlar/zimmet resmi.png";
  // Line, Rect and Ellipse are added with only their kind set, so default-valued operations are
  // round-tripped too.
  page.ops = {font, pen, fill, text, rotated, FormOp::of(FormOp::Kind::Line), FormOp::of(FormOp::Kind::Rect),
              FormOp::of(FormOp::Kind::Ellipse), picture};
  // A message containing a lone carriage return must also come back unchanged.
  page.messages = {"Formülde hata var, lütfen kontrol ediniz...\r1/0"};
  return page;
}

// Compares field by field rather than with one equality, so a failure names the differing field.
void expectSamePage(const FormPage& a, const FormPage& b) {
  EXPECT_EQ(a.resX, b.resX);
  EXPECT_EQ(a.resY, b.resY);
  EXPECT_EQ(a.portrait, b.portrait);
  EXPECT_EQ(a.paperWidth, b.paperWidth);
  EXPECT_EQ(a.paperLength, b.paperLength);
  EXPECT_EQ(a.ops, b.ops);
  EXPECT_EQ(a.messages, b.messages);
}

TEST(FormPageFile, EveryOperationReadsBackAsWritten) {
  const FormPage page = samplePage();
  auto back = formPageFromJson(formPageToJson(page));
  // back is a result type; on failure, message() says why the read was refused.
  ASSERT_TRUE(back) << back.message();
  expectSamePage(back.value(), page);
}

TEST(FormPageFile, RefusesFilesThatAreNoFormPagesOrDoNotDrawSafely) {
  // head carries a valid format tag and version 1, so each body below is refused for its own
  // content, not its header.
  const std::string head = R"({"format":"orvdemirbas-form-page","version":1,)";
  const char* cases[] = {
      "",
      "geometry landscape 300 300 3300 2400 40 0 0\npage 1\n",   // a report's page file
      R"({"format":"orvdemirbas-form","version":1})",
      R"({"format":"orvdemirbas-form-page","version":2,"resX":300,"resY":300,"ops":[]})",
  };
  // The refused texts are an empty string, a report's page file, a form definition's format tag
  // and version 2 of the page format.
  for (const char* text : cases) EXPECT_FALSE(formPageFromJson(text)) << text;
  // Each body breaks one rule: a zero, negative or fractional resolution, no ops array, an unknown
  // op, a coordinate too large, a coordinate given as a string, a negative colour, a fractional
  // font height, or an op that is not an object.
  const std::string bodies[] = {
      R"("resX":0,"resY":300,"ops":[]})",                       // would divide by zero when shown
      R"("resX":300,"resY":-1,"ops":[]})",
      R"("resX":300.5,"resY":300,"ops":[]})",
      R"("resX":300,"resY":300})",
      R"("resX":300,"resY":300,"ops":[{"op":"circle"}]})",
      R"("resX":300,"resY":300,"ops":[{"op":"line","x":1e12}]})",
      R"("resX":300,"resY":300,"ops":[{"op":"line","x":"10"}]})",
      R"("resX":300,"resY":300,"ops":[{"op":"fill","color":-1}]})",
      R"("resX":300,"resY":300,"ops":[{"op":"font","font":{"height":1.5}}]})",
      R"("resX":300,"resY":300,"ops":[7]})",
  };
  for (const std::string& body : bodies) {
    auto r = formPageFromJson(head + body);
    EXPECT_FALSE(r) << body;
    EXPECT_FALSE(r.message().empty());
  }
  // A negative coordinate in range is accepted, so the refusal of 1e12 comes from its size, not
  // its sign.
  EXPECT_TRUE(formPageFromJson(head + R"("resX":300,"resY":300,"ops":[{"op":"line","x":-20}]})"));
}

}  // namespace
}  // namespace orv::forms
