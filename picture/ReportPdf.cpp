#include "picture/ReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <algorithm>
#include <vector>

#include "calendar/CalendarDate.h"
#include "picture/ImageCanvas.h"
#include "picture/Render.h"
#include "report/ReportStyle.h"
#include "text/GbText.h"

namespace bazi::picture {

namespace {

constexpr int kPdfDpi = 300;
constexpr int kReportPoints = 12;     // the report pane's default size
constexpr qreal kPictureRatio = 2.0;  // pixels of a picture per layout pixel at 96 dpi

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Document positions of a report: UTF-16 offsets less one for every "\r\n" before them
// (each line end is one block separator).
class DocumentPositions {
  public:
    explicit DocumentPositions(const std::string& report) : map_(report) {
        const QString full = Q(report);
        removedBefore_.assign(static_cast<std::size_t>(full.size()) + 1, 0);
        int removed = 0;
        for (qsizetype i = 0; i < full.size(); ++i) {
            removedBefore_[static_cast<std::size_t>(i)] = removed;
            if (full[i] == QLatin1Char('\r') && i + 1 < full.size() &&
                full[i + 1] == QLatin1Char('\n'))
                ++removed;
        }
        removedBefore_.back() = removed;
    }
    int OfGb(std::size_t gb) const { return OfUtf16(map_.utf16OffsetOfGbOffset(gb)); }
    int OfUtf8(std::size_t utf8) const {
        return OfUtf16(
            map_.convert(utf8, text::GbOffsetMap::Unit::Utf8, text::GbOffsetMap::Unit::Utf16));
    }

  private:
    int OfUtf16(std::size_t u16) const {
        return static_cast<int>(u16) - removedBefore_[std::min(u16, removedBefore_.size() - 1)];
    }
    text::GbOffsetMap map_;
    std::vector<int> removedBefore_;
};

// A picture on a page of its own, as wide as the text.
void InsertPicturePage(QTextCursor& cursor, QTextDocument& document, const QImage& image,
                       const QString& name, qreal width) {
    document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextBlockFormat block;
    block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    block.setAlignment(Qt::AlignLeft);
    cursor.insertBlock(block);
    QTextImageFormat format;
    format.setName(name);
    // The layout scales image sizes from 96 dots per inch to the device's.
    const QSizeF size = image.deviceIndependentSize();
    const qreal w = width * 96.0 / kPdfDpi;
    format.setWidth(w);
    format.setHeight(w * size.height() / size.width());
    cursor.insertImage(format);
}

// The character format that makes text an anchor to a link's entry.
QTextCharFormat AnchorFormat(const report::KnowledgeLink& link) {
    QTextCharFormat f;
    f.setAnchor(true);
    f.setAnchorHref(
        QString::fromUtf8(link.target.data(), static_cast<qsizetype>(link.target.size())));
    return f;
}

}  // namespace

void FillStyledReport(QTextDocument& document, const std::string& report,
                      const report::ReportStyle& style, const QFont& base, double dpi,
                      std::span<const report::KnowledgeLink> links) {
    const DocumentPositions positions(report);
    QString shown = Q(report);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCharFormat plain;
    plain.setFont(base);
    plain.setForeground(Qt::black);
    const double baseSize = base.pointSizeF() > 0 ? base.pointSizeF() : 12.0;

    // The spans in document positions. Where spans overlap, each piece of text gets
    // every span over it merged in span order, the later one winning a property both
    // set.
    struct Piece {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    pieces.reserve(style.spans.size() + links.size());
    std::vector<int> cuts{0, static_cast<int>(shown.size())};
    for (const report::StyleSpan& span : style.spans) {
        const int from = std::clamp(positions.OfGb(span.start), 0, static_cast<int>(shown.size()));
        const int to =
            std::clamp(positions.OfGb(span.start + span.length), 0, static_cast<int>(shown.size()));
        if (to <= from) continue;
        QTextCharFormat f;
        if (span.colour) f.setForeground(QColor(span.rgb.red, span.rgb.green, span.rgb.blue));
        if (span.bold) f.setFontWeight(QFont::Bold);
        if (span.sizeDelta != 0) f.setFontPointSize(baseSize + span.sizeDelta);
        pieces.push_back({from, to, f});
        cuts.push_back(from);
        cuts.push_back(to);
    }
    for (const report::KnowledgeLink& link : links) {
        const int from = std::clamp(positions.OfGb(link.start), 0, static_cast<int>(shown.size()));
        const int to =
            std::clamp(positions.OfGb(link.start + link.length), 0, static_cast<int>(shown.size()));
        if (to <= from) continue;
        pieces.push_back({from, to, AnchorFormat(link)});
        cuts.push_back(from);
        cuts.push_back(to);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // Spans by start; those still open at a cut, in span order.
    std::vector<std::size_t> byStart(pieces.size());
    for (std::size_t i = 0; i < byStart.size(); ++i) byStart[i] = i;
    std::stable_sort(byStart.begin(), byStart.end(),
                     [&](std::size_t a, std::size_t b) { return pieces[a].from < pieces[b].from; });
    std::vector<std::size_t> open;
    std::size_t next = 0;

    // One edit that empties the document and puts the text in, piece by piece with its
    // format: the layout sees a whole new document, which a pane lays out lazily (what
    // is shown first, the rest in the background), not a change of every line. The
    // undo history is left out (the previous one goes with the old text).
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(base);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    document.clear();
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    block.setTextIndent(style.firstLineIndent * dpi / 72.0);
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(plain);
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
        const int from = cuts[c];
        const int to = cuts[c + 1];
        std::erase_if(open, [&](std::size_t i) { return pieces[i].to <= from; });
        while (next < byStart.size() && pieces[byStart[next]].from <= from) {
            open.insert(std::upper_bound(open.begin(), open.end(), byStart[next]), byStart[next]);
            ++next;
        }
        QTextCharFormat f = plain;
        for (const std::size_t i : open) f.merge(pieces[i].format);
        cursor.insertText(shown.mid(from, to - from), f);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

void LinkKnowledgeTerms(QTextDocument& document, int startAge) {
    // The document's text has one character per document position (a block's end is
    // one "\n"); as a report it has "\r\n" line ends, which DocumentPositions takes
    // out again.
    QString shown = document.toPlainText();
    shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const std::string report = shown.toStdString();
    const std::vector<report::KnowledgeLink> links = report::KnowledgeLinks(report, startAge);
    if (links.empty()) return;
    const DocumentPositions positions(report);
    const bool modified = document.isModified();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const int end = document.characterCount() - 1;
    for (const report::KnowledgeLink& link : links) {
        const int from = std::clamp(positions.OfGb(link.start), 0, end);
        const int to = std::clamp(positions.OfGb(link.start + link.length), 0, end);
        if (to <= from) continue;
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(AnchorFormat(link));
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    document.setModified(modified);
}

QString RunningHead(const chart::ChartRecord& record) {
    const auto& b = record.beijingDate;
    return QStringLiteral("%1  %2  %3年%4月%5日 %6时%7分")
        .arg(Q(record.birthInput.name),
             record.birthInput.male != 0 ? QStringLiteral("乾造") : QStringLiteral("坤造"))
        .arg(calendar::AstronomicalToHistorical(b.year))
        .arg(b.month)
        .arg(b.day)
        .arg(b.hour)
        .arg(b.minute, 2, 10, QLatin1Char('0'));
}

bool WriteReportPdf(const chart::CBaZiEx& engine, const std::string& report, const QString& path,
                    std::string* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why.toStdString();
        return false;
    };
    RegisterFontSubstitutes();
    const chart::ChartRecord& record = engine.Record();
    QPdfWriter pdf(path);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter));
    pdf.setResolution(kPdfDpi);
    pdf.setTitle(RunningHead(record));
    pdf.setCreator(QStringLiteral("bazi"));

    QFont base(QStringLiteral("宋体"));
    base.setPointSize(kReportPoints);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&pdf);
    document.setDocumentMargin(0);
    FillStyledReport(document, report,
                     report::StyleReport(report, record.startAge, record.settings.leftpos), base,
                     kPdfDpi);

    QPainter painter;
    if (!painter.begin(&pdf)) return fail(QStringLiteral("无法写入文件：") + path);
    const QRectF area = pdf.pageLayout().paintRectPixels(kPdfDpi);
    QFont headFont(QStringLiteral("宋体"));
    headFont.setPointSize(9);
    const QFontMetricsF headMetrics(headFont, &pdf);
    const qreal head = headMetrics.height() * 2;
    const qreal foot = headMetrics.height() * 2;
    const QSizeF textPage(area.width(), area.height() - head - foot);
    document.setPageSize(textPage);
    // Lay the text out once before the pictures go in: inserted into a document not laid
    // out yet, they leave the layout short of the text after them.
    (void)document.pageCount();

    // The pictures after the header section, each on its own page.
    const std::string header = chart::ComposeHeader(record, engine.Pillars());
    if (report.compare(0, header.size(), header) == 0) {
        const DocumentPositions positions(report);
        QTextCursor cursor(&document);
        cursor.setPosition(std::max(0, positions.OfUtf8(header.size()) - 1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        InsertPicturePage(cursor, document, RenderChartPicture(record, kPictureRatio),
                          QStringLiteral("bazi://chart"), textPage.width());
        InsertPicturePage(cursor, document,
                          RenderPalaceBoard(engine.PalaceInput(), 2, kPictureRatio),
                          QStringLiteral("bazi://palaces"), textPage.width());
        // The report goes on on the next page.
        QTextCursor next(cursor.block().next());
        if (next.block().isValid()) {
            QTextBlockFormat f = next.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            next.setBlockFormat(f);
        }
    }

    const int pages = std::max(1, document.pageCount());
    const QString headText = RunningHead(record);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !pdf.newPage()) return fail(QStringLiteral("无法写入文件：") + path);
        painter.setFont(headFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, area.width(), headMetrics.height()), Qt::AlignLeft, headText);
        painter.drawLine(QPointF(0, headMetrics.height() * 1.3),
                         QPointF(area.width(), headMetrics.height() * 1.3));
        painter.drawText(
            QRectF(0, area.height() - headMetrics.height(), area.width(), headMetrics.height()),
            Qt::AlignHCenter, QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(pages));
        painter.save();
        painter.translate(0, head - page * textPage.height());
        // Half a pixel inside the page, so that the block starting on the next page is not
        // drawn (clipped away, but still in the file) on this one.
        document.drawContents(&painter, QRectF(0, page * textPage.height() + 0.5, textPage.width(),
                                               textPage.height() - 1));
        painter.restore();
    }
    if (!painter.end()) return fail(QStringLiteral("无法写入文件：") + path);
    if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0)
        return fail(QStringLiteral("无法写入文件：") + path);
    return true;
}

}  // namespace bazi::picture
