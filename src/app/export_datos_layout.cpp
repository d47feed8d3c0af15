// The look of the main window: panels, labels and controls at their pixel
// positions (96 dots per inch), with their texts, fonts, colours and tab order.
#include <algorithm>

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>

#include "app/export_datos.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/look.h"
#include "shell/shell_texts.h"

namespace th::app {

using namespace shell;

namespace {

const QColor kBlue{0, 0, 255};
const QColor kRed{255, 0, 0};
const QColor kBlack{0, 0, 0};
const QColor kLime{0, 255, 0};

// Arial where it exists; Liberation Sans has its widths, so labels wrap
// where they were designed to.
QFont arial(int pixelHeight, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QFont msSansSerif(bool bold) {
  QFont font = ui::dialogFont(8, bold);
  font.setPixelSize(11);
  return font;
}

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

// An editable box shows a chosen item whole only when it fits beside the
// arrow; otherwise its edit scrolls to the end ("ASTELLANO"). The stand-ins
// for MS Sans Serif are wider than it, so the box's font is narrowed (a
// horizontal stretch, the height kept) until the widest item fits.
void fitItems(QComboBox* box) {
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = true;
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  // The edit keeps a margin of 2 pixels on each side and room for its cursor
  // and the glyphs' overhangs.
  const int room = field.width() - 2 * 2 - 3;
  QFont font = box->font();
  const auto widest = [&] {
    const QFontMetrics metrics(font);
    int width = 0;
    for (int i = 0; i < box->count(); ++i) width = std::max(width, metrics.horizontalAdvance(box->itemText(i)));
    return width;
  };
  const int natural = widest();
  if (natural <= room) return;
  for (int stretch = 100 * room / natural; stretch >= 50; --stretch) {
    font.setStretch(stretch);
    if (widest() <= room) break;
  }
  box->setFont(font);
}

QLabel* label(QWidget* parent, const char* text, QRect geometry, const QFont& font, const QColor& colour, bool wrap) {
  auto* l = new QLabel(ui::fromCp1252(text), parent);
  l->setGeometry(geometry);
  l->setFont(font);
  setTextColour(l, colour);
  l->setWordWrap(wrap);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

ui::GradientPanel* panel(QWidget* parent, QColor start, QColor middle, QColor end, QRect geometry) {
  auto* p = new ui::GradientPanel(start, middle, end, parent);
  // The plain colour shows only where the gradient is not painted.
  QPalette palette = p->palette();
  palette.setColor(QPalette::Window, kLime);
  p->setPalette(palette);
  p->setGeometry(geometry);
  return p;
}

QPushButton* okButton(QWidget* parent, QRect geometry) {
  auto* b = new QPushButton(ui::fromCp1252(kAcceptCaption), parent);
  b->setIcon(b->style()->standardIcon(QStyle::SP_DialogApplyButton));
  b->setGeometry(geometry);
  b->setDefault(true);
  return b;
}

}  // namespace

void TExportarDatos::buildBottomPanel() {
  Draw3D1 = panel(this, QColor(0xC2, 0xCD, 0xFE), QColor(0xCF, 0xF2, 0xFE), QColor(0xCC, 0xD8, 0xE6),
                  QRect(0, 127, 599, 181));
  QPalette plain = Draw3D1->palette();
  plain.setColor(QPalette::Window, QColor(0xCC, 0xD8, 0xE6));
  Draw3D1->setPalette(plain);
  Label1 = label(Draw3D1, kLabel1, QRect(15, 7, 238, 14), arial(11, false), kBlue, false);
  // Self-sizing labels: the stand-in fonts may be a little wider.
  Label1->adjustSize();
  EdNuevoDir = new QLineEdit(Draw3D1);
  EdNuevoDir->setGeometry(15, 23, 220, 22);
  // It shows the folder list's folder; a folder typed here would be ignored
  // by the runs, which read the folder list.
  EdNuevoDir->setReadOnly(true);
  EdNuevoDir->setFont(arial(11, true));
  setTextColour(EdNuevoDir, kBlack);
  ListaDirectorios = new QTreeWidget(Draw3D1);
  ListaDirectorios->setGeometry(14, 48, 220, 105);
  ListaDirectorios->setFont(arial(11, true));
  setTextColour(ListaDirectorios, kBlack);
  ListaDirectorios->header()->hide();
  ListaDirectorios->setRootIsDecorated(false);
  ListaDirectorios->setItemsExpandable(false);
  ListaDirectorios->setIndentation(10);
  ListaDirectorios->setUniformRowHeights(true);
  ListaDirectorios->setIconSize(QSize(14, 14));
  ListaUnidades = new QComboBox(Draw3D1);
  ListaUnidades->setGeometry(12, 157, 222, 20);
  ListaUnidades->setFont(arial(11, true));
  setTextColour(ListaUnidades, kBlack);
  Label2 = label(Draw3D1, kLabel2, QRect(303, 10, 84, 14), arial(11, false), kBlue, false);
  Label2->adjustSize();
  CBCentro = new QComboBox(Draw3D1);
  CBCentro->setGeometry(304, 32, 145, 21);
  BClose = new QPushButton(ui::fromCp1252(kCloseButton), Draw3D1);
  BClose->setIcon(BClose->style()->standardIcon(QStyle::SP_DialogCloseButton));
  BClose->setGeometry(304, 72, 89, 25);
  BClose->setAutoDefault(false);
  Button1 = new QPushButton(ui::fromCp1252(kHelpButton), Draw3D1);
  Button1->setGeometry(312, 118, 75, 21);
  Button1->setAutoDefault(false);
  // The step a run is at while it works; between runs, what the school
  // folder lacks (two lines, down to the panel's foot).
  LabelProgreso = label(Draw3D1, "", QRect(304, 152, 285, 28), arial(11, true), kBlue, true);
  LabelProgreso->hide();
}

void TExportarDatos::buildExportPanel() {
  const QColor start(0xF9, 0xD3, 0x7D), middle(0xFF, 0xFF, 0xFF), end(0xFF, 0xEE, 0xDD);
  Draw3D2 = panel(this, start, middle, end, QRect(0, 0, 299, 127));
  Label8 = label(Draw3D2, kLabel8, QRect(23, 3, 257, 34), arial(13, true), kBlue, true);
  Label3 = label(Draw3D2, kLabel3, QRect(2, 34, 296, 36), arial(12, true), palette().color(QPalette::WindowText), true);
  Label9 = label(Draw3D2, kLabel9, QRect(6, 71, 183, 13), msSansSerif(true), kRed, true);
  ComboBoxValCast = new QComboBox(Draw3D2);
  ComboBoxValCast->setEditable(true);
  ComboBoxValCast->setInsertPolicy(QComboBox::NoInsert);
  // The text typed is the text the export reads: no completion, which would
  // turn "castellano" into the item "CASTELLANO" (it ignores letter case).
  ComboBoxValCast->setCompleter(nullptr);
  ComboBoxValCast->setGeometry(193, 66, 93, 21);
  ComboBoxValCast->setFont(msSansSerif(true));
  QPalette white = ComboBoxValCast->palette();
  white.setColor(QPalette::Base, Qt::white);
  white.setColor(QPalette::Text, kBlack);
  ComboBoxValCast->setPalette(white);
  ComboBoxValCast->addItems({ui::fromCp1252(kValencian), ui::fromCp1252(kCastilian)});
  ComboBoxValCast->setEditText(ui::fromCp1252(kValencian));
  fitItems(ComboBoxValCast);
  BExportar = okButton(Draw3D2, QRect(71, 90, 89, 25));
}

void TExportarDatos::buildImportPanel() {
  const QColor start(0xF9, 0xD3, 0x7D), middle(0xFF, 0xFF, 0xFF), end(0xFF, 0xEE, 0xDD);
  Draw3D3 = panel(this, start, middle, end, QRect(299, 0, 300, 127));
  Label4 = label(Draw3D3, kLabel4, QRect(6, 0, 281, 25), arial(13, true), palette().color(QPalette::WindowText), true);
  Label5 = label(Draw3D3, kLabel5, QRect(9, 17, 275, 48), arial(12, true), kRed, true);
  BImportar = okButton(Draw3D3, QRect(92, 57, 89, 25));
  Label6 = label(Draw3D3, kLabel6, QRect(9, 86, 281, 65), arial(12, true), kRed, true);
  // Later siblings draw over earlier ones: the button must stay clickable
  // above the warning labels that overlap it.
  BImportar->raise();
}

void TExportarDatos::setTabOrder() {
  const QWidget* chain[] = {EdNuevoDir, ListaDirectorios, ListaUnidades,   CBCentro, BClose,
                            Button1,    BExportar,        ComboBoxValCast, BImportar};
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
    QWidget::setTabOrder(const_cast<QWidget*>(chain[i]), const_cast<QWidget*>(chain[i + 1]));
  for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label8, Label9, LabelProgreso})
    l->setFocusPolicy(Qt::NoFocus);
  for (QWidget* p : {static_cast<QWidget*>(Draw3D1), static_cast<QWidget*>(Draw3D2), static_cast<QWidget*>(Draw3D3)})
    p->setFocusPolicy(Qt::NoFocus);
}

}  // namespace th::app
