#pragma once
// Each picture drawn onto a fresh QImage of its own size (logical pixels), at a device
// pixel ratio for sharp images on high-density screens, and the files they are saved as.
#include <QImage>
#include <QString>
#include <string>

#include "chart/CBaZiEx.h"
#include "chart/ChartRecord.h"

namespace bazi::picture {

QImage RenderChartPicture(const chart::ChartRecord& record, qreal ratio = 1.0);
QImage RenderPalaceBoard(const std::array<std::int16_t, 11>& palaceInput, int age,
                         qreal ratio = 1.0);
QImage RenderFortuneCurves(const chart::ChartRecord& record, qreal ratio = 1.0);
// A null image when the month is refused.
QImage RenderDailyCurve(const chart::CurveInputData& input, int year, int month, qreal ratio = 1.0);
QImage RenderHeTu(qreal ratio = 1.0);
QImage RenderLuoShu(qreal ratio = 1.0);

// The format a file name asks for by its extension: "BMP", "JPG", "PNG", "PDF", or
// empty for another one.
QString PictureFormatOf(const QString& path);
// Writes the image as BMP (24 bits), JPEG (quality 75), PNG, or a one-page PDF with the
// image scaled to the page width; false with the reason in `error`.
bool SavePicture(const QImage& image, const QString& path, std::string* error);

}  // namespace bazi::picture
