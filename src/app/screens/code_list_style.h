// The drop-down boxes of code lists: each entry "code=description" drawn in two coloured
// cells, in the box's list style (0 code and description, 1 codes only, 2 descriptions only,
// 3 code and description with a wider code cell). Ctrl + right click on a box opens
// TfrmComboSecenekler, where the user picks the style.
#pragma once

#include <QStyledItemDelegate>
#include <QString>

class QComboBox;
class QPainter;

namespace orv::screens {

enum CodeListStyle { kCodeAndText = 0, kCodesOnly = 1, kTextsOnly = 2, kWideCodeAndText = 3 };

// An entry split at its first "=": no "=" gives an empty code and the whole text.
struct CodeEntryParts {
  QString code;
  QString text;
};
CodeEntryParts splitCodeEntry(const QString& entry);

// Draws one entry into `rect` in the given style; selected entries in the strong colours.
void drawCodeEntry(QPainter& painter, const QRect& rect, const QString& entry, int style, bool selected);

// The list's entries drawn in the style of the box they belong to.
class CodeListDelegate : public QStyledItemDelegate {
 public:
  CodeListDelegate(QComboBox* box);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QComboBox* box_;
};

// Gives the box the styled drawing (its list and its face) and the Ctrl + right click choice.
// Called by fillCodeBox, so every code drop-down has it.
void enableCodeListStyles(QComboBox* box, int style = kCodeAndText);
int codeListStyle(const QComboBox* box);
void setCodeListStyle(QComboBox* box, int style);

}  // namespace orv::screens
