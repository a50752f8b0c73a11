#pragma once
// One picture on screen: the image in a label, at its own size, with the popup every
// picture offers (复制, 另存为..., 打印) and the mouse seen in the image's coordinates.
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

#include "shell/ui/RichPane.h"
#include "shell/ui/WindowKit.h"

class QMenu;
class QPagedPaintDevice;

namespace bazi::shell::ui {

// The place of a picture on a page `page` device pixels large: left 8, top 30, the
// width of the page less 16 and the picture's own height-to-width ratio; scaled down,
// keeping that ratio, when the page's height would not hold it (a landscape page).
QRect PicturePrintRect(QSize page, QSize image);
// Paints the image onto a printer or PDF device, one page; false when the device
// cannot be painted on.
bool PaintPicturePage(QPagedPaintDevice& device, const QImage& image);
// The print dialog and the print of one picture; without any printer, the choice of a
// PDF file to print into.
PaneDialogs::PrintOutcome PrintPictureWithDialog(QWidget* parent, const QImage& image);

// The name a picture is saved under: kept when it already ends in .bmp, .jpg, .jpeg or
// .png (letter case ignored), else with the chosen filter's extension appended.
QString PictureSaveName(const QString& chosen, int filter);

class PictureView : public QLabel {
    Q_OBJECT

  public:
    // `messages` and `dialogs` must outlive the view.
    PictureView(MessageFn messages, PaneDialogs& dialogs, QWidget* parent = nullptr);

    // The picture shown (its device pixel ratio gives the logical size).
    void SetImage(const QImage& image);
    const QImage& Image() const { return image_; }
    QImage& MutableImage() { return image_; }
    // Shows the image again after it was drawn on in place.
    void Refresh();
    QMenu* Popup() const { return popup_; }

    // The print of one picture; tests replace it.
    std::function<PaneDialogs::PrintOutcome(QWidget*, const QImage&)> print =
        PrintPictureWithDialog;

  public slots:
    void Copy();
    bool SaveAs();  // true when a file was written
    bool Print();   // true when it printed

  signals:
    // A press of the left button, and a move of the mouse, at a point of the image
    // (logical pixels); points beside the image are not reported.
    void pressed(QPoint point);
    void moved(QPoint point, QPoint global);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    bool ImagePoint(QPointF widgetPoint, QPoint& out) const;
    MessageFn messages_;
    PaneDialogs& dialogs_;
    QImage image_;
    QMenu* popup_ = nullptr;
};

}  // namespace bazi::shell::ui
