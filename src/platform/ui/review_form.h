// A review dialog over one open table: a gradient background carrying three
// labels, a data grid with its navigator, and a "Salir" button. The dialogs
// that use it give the look (positions, texts, columns) and wire the
// handlers; the table stays the caller's.
#pragma once

#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/table/table.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/table_model.h"

class QLabel;
class QPushButton;

namespace th::ui {

// Sent by a review dialog to its owner when the user asks for help (F1): help
// is the main window's.
QEvent::Type helpRequestEvent();

class GradientPanel;
class Navigator;

struct LabelLook {
  QRect geometry;
  const char* text;  // code page 1252
  int pointSize = 8;
  bool underline = false;
  bool wrap = true;
  bool centred = false;
  QColor colour;
  std::optional<QColor> background;  // transparent without one
};

struct ReviewLook {
  const char* caption;  // code page 1252
  QSize client;
  QPoint position;
  QRect panel, grid, navigator, salir;
  std::array<LabelLook, 3> labels;
  std::vector<GridColumn> columns;
};

inline constexpr const char* kSalir = "Salir";
// Every review grid is painted in these colours.
inline const GridColours kReviewGridColours{{240, 251, 255}, {207, 217, 254}, {254, 228, 169}};
inline const QColor kReviewMiddleColour{240, 251, 255};
inline constexpr int kHelpContext = 1;

class ReviewForm : public QDialog {
  Q_OBJECT

 public:
  // Throws th::Error when the table lacks a column's field.
  ReviewForm(table::Table& table, const ReviewLook& look, QWidget* parent);
  // Over a grid someone else keeps (its columns, not the look's, are shown).
  ReviewForm(table::TableGrid& grid, const ReviewLook& look, QWidget* parent);

  // Shows the dialog modally with the arrow cursor in force (a run shows the
  // hourglass around it).
  int execWithArrowCursor();

  // Every way out (Salir, the title bar's close, Alt+F4, Escape) stores the
  // row being edited first; a text in the grid that the row refuses keeps
  // the dialog open, saying why.
  void done(int result) override;

  GradientPanel* Draw3D1;
  DataGrid* grid;
  Navigator* wwDBNavigator1;
  TableModel* wwDataSource1;
  QLabel *Label1, *Label2, *Label3;
  QPushButton* BitBtn1;

 private:
  ReviewForm(std::unique_ptr<TableModel> model, const ReviewLook& look, QWidget* parent);
  // Shows why the grid refused a value once the event in hand is over; one
  // box at a time.
  void complain(const QString& text, const QString& detail);
  bool complaining_ = false;
};

}  // namespace th::ui
