#include "picture/Render.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "picture/ChartPicture.h"
#include "picture/DailyCurve.h"
#include "picture/FortuneCurves.h"
#include "picture/HeLuo.h"
#include "picture/ImageCanvas.h"
#include "picture/PalaceBoard.h"

namespace bazi::picture {

namespace {

template <class Draw>
QImage Render(int w, int h, qreal ratio, Draw draw) {
    QImage image = BlankPictureImage(QSize(w, h), ratio);
    {
        ImageCanvas canvas(image);
        draw(canvas);
    }
    return image;
}

}  // namespace

QImage RenderChartPicture(const chart::ChartRecord& record, qreal ratio) {
    return Render(kChartPictureWidth, kChartPictureHeight, ratio,
                  [&](Canvas& c) { DrawChartPicture(c, record); });
}

QImage RenderPalaceBoard(const std::array<std::int16_t, 11>& input, int age, qreal ratio) {
    return Render(kPalaceBoardWidth, kPalaceBoardHeight, ratio, [&](Canvas& c) {
        PalaceBoard board;
        board.Bind(c);
        board.Load(input);
        board.Draw(c, age);
    });
}

QImage RenderFortuneCurves(const chart::ChartRecord& record, qreal ratio) {
    return Render(kFortuneCurveWidth, kFortuneCurveHeight, ratio,
                  [&](Canvas& c) { DrawFortuneCurves(c, record); });
}

QImage RenderDailyCurve(const chart::CurveInputData& input, int year, int month, qreal ratio) {
    DailyCurve curve;
    curve.Bind(input);
    if (!curve.Values(year, month)) return {};
    return Render(kDailyCurveWidth, kDailyCurveHeight, ratio,
                  [&](Canvas& c) { curve.Draw(c, year, month); });
}

QImage RenderHeTu(qreal ratio) {
    return Render(kHeLuoSize, kHeLuoSize, ratio, [&](Canvas& c) { DrawHeTu(c); });
}

QImage RenderLuoShu(qreal ratio) {
    return Render(kHeLuoSize, kHeLuoSize, ratio, [&](Canvas& c) { DrawLuoShu(c); });
}

QString PictureFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == QLatin1String("JPEG")) return QStringLiteral("JPG");
    if (suffix == QLatin1String("BMP") || suffix == QLatin1String("JPG") ||
        suffix == QLatin1String("PNG") || suffix == QLatin1String("PDF"))
        return suffix;
    return {};
}

bool SavePicture(const QImage& image, const QString& path, std::string* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why.toStdString();
        return false;
    };
    const QString format = PictureFormatOf(path);
    if (format.isEmpty()) return fail(QStringLiteral("不支持的图片格式：") + path);
    if (format == QLatin1String("PDF")) {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        QPainter painter;
        if (!painter.begin(&pdf)) return fail(QStringLiteral("无法写入文件：") + path);
        const QRect page = painter.viewport();
        const double scale = std::min(page.width() / static_cast<double>(image.width()),
                                      page.height() / static_cast<double>(image.height()));
        painter.drawImage(QRectF(0, 0, image.width() * scale, image.height() * scale), image);
        painter.end();
        if (!QFileInfo::exists(path)) return fail(QStringLiteral("无法写入文件：") + path);
        return true;
    }
    QImageWriter writer(path,
                        format == QLatin1String("JPG") ? "jpeg" : format.toLatin1().toLower());
    QImage out = image.convertToFormat(QImage::Format_RGB888);
    out.setDevicePixelRatio(1.0);
    if (format == QLatin1String("JPG")) writer.setQuality(75);
    if (!writer.write(out)) return fail(writer.errorString());
    return true;
}

}  // namespace bazi::picture
