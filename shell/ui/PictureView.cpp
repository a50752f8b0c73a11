#include "shell/ui/PictureView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <cmath>
#include <filesystem>

#include "picture/Render.h"

namespace bazi::shell::ui {

namespace {

constexpr int kPrintLeft = 8;
constexpr int kPrintTop = 30;

}  // namespace

QRect PicturePrintRect(QSize page, QSize image) {
    if (image.width() <= 0 || image.height() <= 0) return {};
    const double ratio = image.height() / static_cast<double>(image.width());
    int width = page.width() - 2 * kPrintLeft;
    int height = static_cast<int>(width * ratio);
    const int room = page.height() - kPrintTop - kPrintLeft;
    if (height > room) {
        height = room;
        width = static_cast<int>(height / ratio);
    }
    return QRect(kPrintLeft, kPrintTop, std::max(0, width), std::max(0, height));
}

bool PaintPicturePage(QPagedPaintDevice& device, const QImage& image) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.drawImage(PicturePrintRect(QSize(device.width(), device.height()), image.size()),
                      image);
    return painter.end();
}

PaneDialogs::PrintOutcome PrintPictureWithDialog(QWidget* parent, const QImage& image) {
    QPrinter printer(QPrinter::HighResolution);
    return PrintThroughDialog(parent, printer,
                              [&image](QPrinter& p) { return PaintPicturePage(p, image); });
}

QString PictureSaveName(const QString& chosen, int filter) {
    for (const char* ext : {".bmp", ".jpg", ".jpeg", ".png"})
        if (chosen.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return chosen;
    const QString ext = filter == 2   ? QStringLiteral(".jpg")
                        : filter == 3 ? QStringLiteral(".png")
                                      : QStringLiteral(".bmp");
    return chosen + ext;
}

PictureView::PictureView(MessageFn messages, PaneDialogs& dialogs, QWidget* parent)
    : QLabel(parent), messages_(std::move(messages)), dialogs_(dialogs) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMouseTracking(true);
    popup_ = new QMenu(this);
    popup_->addAction(QStringLiteral("复制"), this, &PictureView::Copy);
    popup_->addAction(QStringLiteral("另存为..."), this, &PictureView::SaveAs);
    popup_->addAction(QStringLiteral("打印"), this, &PictureView::Print);
}

void PictureView::SetImage(const QImage& image) {
    image_ = image;
    Refresh();
}

void PictureView::Refresh() {
    QPixmap pixmap = QPixmap::fromImage(image_);
    pixmap.setDevicePixelRatio(image_.devicePixelRatio());
    setPixmap(pixmap);
    setFixedSize(image_.isNull() ? QSize(0, 0) : image_.deviceIndependentSize().toSize());
}

void PictureView::Copy() {
    if (image_.isNull()) return;
    QApplication::clipboard()->setImage(image_);
}

bool PictureView::SaveAs() {
    if (image_.isNull()) return false;
    const auto choice = dialogs_.SaveFile(
        this, {QStringLiteral("bmp格式 (*.bmp)"), QStringLiteral("jpg格式 (*.jpg)"),
               QStringLiteral("png格式 (*.png)")});
    if (!choice || choice->path.isEmpty()) return false;
    const QString name = PictureSaveName(choice->path, choice->filter);
    if (QFileInfo::exists(name) &&
        messages_(QMessageBox::Warning, QStringLiteral("另存为"),
                  QStringLiteral("%1 已存在。\n要替换它吗？").arg(name),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    std::string error;
    if (!picture::SavePicture(image_, name, &error)) {
        messages_(QMessageBox::Critical, QStringLiteral("错误"),
                  QStringLiteral("无法保存 %1：%2").arg(name, QString::fromStdString(error)),
                  QMessageBox::Ok);
        return false;
    }
    messages_(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("已保存！"),
              QMessageBox::Ok);
    return true;
}

bool PictureView::Print() {
    if (image_.isNull()) return false;
    return PrintAfterQuestion(
        messages_, [this] { return print(this, image_); }, QString::fromUtf8(kPrintFailureText));
}

bool PictureView::ImagePoint(QPointF p, QPoint& out) const {
    if (image_.isNull()) return false;
    const QSize size = image_.deviceIndependentSize().toSize();
    const int x = static_cast<int>(std::floor(p.x()));
    const int y = static_cast<int>(std::floor(p.y()));
    if (x < 0 || y < 0 || x >= size.width() || y >= size.height()) return false;
    out = QPoint(x, y);
    return true;
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    QPoint p;
    if (event->button() == Qt::LeftButton && ImagePoint(event->position(), p)) emit pressed(p);
    QLabel::mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    QPoint p;
    if (ImagePoint(event->position(), p)) emit moved(p, event->globalPosition().toPoint());
    QLabel::mouseMoveEvent(event);
}

void PictureView::contextMenuEvent(QContextMenuEvent* event) {
    if (!image_.isNull()) popup_->popup(event->globalPos());
}

}  // namespace bazi::shell::ui
