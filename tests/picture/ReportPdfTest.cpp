// The PDF of a report: its text is the report's own text (read back with pdftotext), a
// CJK face is embedded (pdffonts), the running head and page numbers are on every page
// and the two pictures have pages of their own. Runs when poppler-utils is installed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <tuple>
#include <vector>

#include "picture/ReportPdf.h"
#include "report/ReportDriver.h"
#include "report/ReportStyle.h"
#include "tests/picture/PictureFixture.h"
#include "text/GbText.h"

namespace bazi::picture::test {
namespace {

QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString WithoutSpace(QString s) {
    // Every kind of space, the ideographic one (U+3000) too.
    static const QRegularExpression space(QStringLiteral("\\s"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    s.remove(space);
    return s;
}

// The styling as a plain reading of the spans: the whole text set first, then each
// span merged over its characters in turn. The document the report is built into in one
// pass must look the same.
void StyleSpanBySpan(QTextDocument& document, const std::string& report,
                     const report::ReportStyle& style, const QFont& base, double dpi) {
    QString shown = QString::fromStdString(report);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    document.setDefaultFont(base);
    document.setPlainText(shown);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    block.setTextIndent(style.firstLineIndent * dpi / 72.0);
    cursor.mergeBlockFormat(block);
    QTextCharFormat plain;
    plain.setFont(base);
    plain.setForeground(Qt::black);
    cursor.setCharFormat(plain);
    // GB positions to document positions, character by character ("\r\n" is one).
    std::vector<int> at;
    int position = 0;
    const QString full = QString::fromStdString(report);
    for (qsizetype i = 0; i < full.size(); ++i) {
        const bool pair = full[i].isHighSurrogate() && i + 1 < full.size();
        const QString ch = full.mid(i, pair ? 2 : 1);
        const std::size_t bytes = text::gbWidth(ch.toStdString());
        for (std::size_t b = 0; b < bytes; ++b) at.push_back(position);
        if (!(full[i] == QLatin1Char('\r') && i + 1 < full.size() &&
              full[i + 1] == QLatin1Char('\n')))
            position += static_cast<int>(ch.size());
        if (pair) ++i;
    }
    at.push_back(position);
    for (const report::StyleSpan& span : style.spans) {
        const int from = at[std::min(span.start, at.size() - 1)];
        const int to = at[std::min(span.start + span.length, at.size() - 1)];
        if (to <= from) continue;
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        if (span.colour) f.setForeground(QColor(span.rgb.red, span.rgb.green, span.rgb.blue));
        if (span.bold) f.setFontWeight(QFont::Bold);
        if (span.sizeDelta != 0) f.setFontPointSize(base.pointSizeF() + span.sizeDelta);
        cursor.mergeCharFormat(f);
    }
}

// What a reader sees of every character: text, colour, weight, size, face; and of
// every line its indent and alignment.
using Look = std::tuple<QChar, QRgb, int, qreal, QString>;
std::vector<Look> LookOf(const QTextDocument& document, std::vector<std::pair<qreal, int>>& lines) {
    std::vector<Look> looks;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        lines.emplace_back(b.blockFormat().textIndent(),
                           static_cast<int>(b.blockFormat().alignment()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            for (const QChar c : it.fragment().text())
                looks.emplace_back(c, f.foreground().color().rgb(), f.fontWeight(),
                                   f.fontPointSize(),
                                   f.fontFamilies().toStringList().join(QLatin1Char(',')));
        }
        looks.emplace_back(QChar(u'\n'), 0, 0, 0, QString());
    }
    return looks;
}

void ExpectSameLook(const std::string& report, const report::ReportStyle& style) {
    QFont base(QStringLiteral("宋体"));
    base.setPointSize(12);
    QTextDocument oneg, reference;
    FillStyledReport(oneg, report, style, base, 96);
    StyleSpanBySpan(reference, report, style, base, 96);
    std::vector<std::pair<qreal, int>> linesA, linesB;
    const std::vector<Look> a = LookOf(oneg, linesA);
    const std::vector<Look> b = LookOf(reference, linesB);
    EXPECT_EQ(linesA, linesB);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i], b[i]) << "character " << i;
    }
}

class ReportPdfTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_F(ReportPdfTest, TextFontsHeadAndPages) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (pdftotext.isEmpty() || pdffonts.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    EngineChart chart;
    const chart::CBaZiEx& engine = chart.Compute(1984, 2, 5, 10, 30);
    const std::string report = report::WriteReport(engine);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    std::string error;
    ASSERT_TRUE(WriteReportPdf(engine, report, path, &error)) << error;

    const QString fonts = Output(pdffonts, {path});
    bool embeddedCjk = false;
    for (const QString& line : fonts.split(QLatin1Char('\n'))) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        // name, type words…, encoding, emb, sub, uni, object, id
        if (f.size() >= 7 && f[f.size() - 5] == QLatin1String("yes") &&
            (line.contains(QStringLiteral("Ming")) || line.contains(QStringLiteral("CJK")) ||
             line.contains(QStringLiteral("Identity-H"))))
            embeddedCjk = true;
    }
    EXPECT_TRUE(embeddedCjk) << fonts.toStdString();

    // -layout keeps the rows of the tables together (else columns are read one by one).
    const QString text = Output(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                            QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 4);
    const QString head = WithoutSpace(RunningHead(engine.Record()));
    EXPECT_EQ(head, QStringLiteral("测试乾造1984年2月5日10时30分"));
    QString body;
    for (int i = 0; i < pages.size(); ++i) {
        QString page = WithoutSpace(pages[i]);
        const QString number = QStringLiteral("第%1页/共%2页").arg(i + 1).arg(pages.size());
        EXPECT_TRUE(page.startsWith(head)) << i;
        EXPECT_TRUE(page.endsWith(number)) << i << " " << page.right(20).toStdString();
        page = page.mid(head.size());
        page.chop(number.size());
        body += page;
    }
    // The pictures' pages (the second and third) hold nothing but the head and the number,
    // and two images.
    for (const int i : {1, 2})
        EXPECT_EQ(WithoutSpace(pages[i]),
                  head + QStringLiteral("第%1页/共%2页").arg(i + 1).arg(pages.size()));
    const QString images = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (!images.isEmpty()) {
        const QStringList list =
            Output(images, {QStringLiteral("-list"), path}).split(QLatin1Char('\n'));
        int onPictures = 0;
        for (const QString& line : list) {
            const QStringList f = line.simplified().split(QLatin1Char(' '));
            if (f.size() > 2 && (f[0] == QLatin1String("2") || f[0] == QLatin1String("3")) &&
                f[2] == QLatin1String("image"))
                ++onPictures;
        }
        EXPECT_EQ(onPictures, 2);
    }
    const QString expected = WithoutSpace(QString::fromStdString(report));
    EXPECT_EQ(body.size(), expected.size());
    qsizetype at = 0;
    while (at < body.size() && at < expected.size() && body[at] == expected[at]) ++at;
    EXPECT_EQ(at, expected.size())
        << body.mid(std::max<qsizetype>(0, at - 30), 80).toStdString() << "\n"
        << expected.mid(std::max<qsizetype>(0, at - 30), 80).toStdString();
}

TEST_F(ReportPdfTest, AFileThatCannotBeWrittenIsReported) {
    EngineChart chart;
    const chart::CBaZiEx& engine = chart.Compute(1984, 2, 5, 10, 30);
    std::string error;
    EXPECT_FALSE(WriteReportPdf(engine, report::WriteReport(engine),
                                QStringLiteral("/no/such/folder/report.pdf"), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ReportPdfTest, TheStyledDocumentLooksAsSpanBySpanStyling) {
    EngineChart chart;
    const chart::CBaZiEx& engine = chart.Compute(1984, 2, 5, 10, 30);
    const std::string report = report::WriteReport(engine);
    const report::ReportStyle style =
        report::StyleReport(report, engine.Record().startAge, engine.Record().settings.leftpos);
    ASSERT_GT(style.spans.size(), 100u);
    ExpectSameLook(report, style);

    // Overlapping spans, a span across a line end, one past the end, an empty one.
    const std::string text = "甲乙丙丁\r\n戊己 ab\r\n庚";
    report::ReportStyle spans;
    spans.firstLineIndent = 24;
    auto span = [](std::size_t start, std::size_t length, bool colour, bool bold, int size) {
        report::StyleSpan s;
        s.start = start;
        s.length = length;
        s.colour = colour;
        s.rgb = colour ? report::kRed : report::kBlack;
        s.bold = bold;
        s.sizeDelta = size;
        return s;
    };
    spans.spans = {span(0, 6, true, false, 0),   span(2, 10, false, true, 0),
                   span(4, 4, false, false, -2), span(6, 6, true, true, 2),
                   span(14, 40, true, false, 0), span(5, 0, false, true, 0)};
    spans.spans[3].rgb = report::kBlue;
    ExpectSameLook(text, spans);
}

}  // namespace
}  // namespace bazi::picture::test
