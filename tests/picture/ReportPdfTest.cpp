// The PDF of a report: its text is the report's own text (read back with pdftotext), a
// CJK face is embedded (pdffonts), the running head and page numbers are on every page
// and the two pictures have pages of their own. Runs when poppler-utils is installed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "picture/ReportPdf.h"
#include "report/ReportDriver.h"
#include "tests/picture/PictureFixture.h"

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

}  // namespace
}  // namespace bazi::picture::test
