// The pen of the graphic layouts: appends font, text and line operations to a page and keeps the
// current line (y) and font.
#pragma once

#include <string>

#include "reports/graphic_print.h"

namespace orv::reports {

struct Pen {
  Page& page;
  int y;
  FontSpec font;
  void setFont(FontSpec f) {
    font = f;
    DrawOp op;
    op.kind = DrawOp::Kind::Font;
    op.font = f;
    page.push_back(op);
  }
  void text(int x, int top, Rect clip, std::string s) {
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.x = x;
    op.y = top;
    op.rect = clip;
    op.text = std::move(s);
    page.push_back(std::move(op));
  }
  void line(int x1, int y1, int x2, int y2) {
    DrawOp op;
    op.kind = DrawOp::Kind::Line;
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    page.push_back(op);
  }
};

}  // namespace orv::reports
