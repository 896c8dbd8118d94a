// The render floor reaching for widgets.
#include <QWidget>
