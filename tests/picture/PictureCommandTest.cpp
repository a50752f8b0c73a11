// `bazi picture`: each picture written in the format its name asks for, at its size, and
// the refusals of bad options.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <sstream>

#include "cli/picture/PictureCommand.h"
#include "tests/picture/PictureFixture.h"

namespace bazi::picture::test {
namespace {

class PictureCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
    int Run(cli::Args args) {
        out_.str({});
        err_.str({});
        return cli::RunPicture(args, out_, err_);
    }
    std::string File(const char* name) const {
        return dir_.filePath(QString::fromLatin1(name)).toStdString();
    }
    QTemporaryDir dir_;
    std::ostringstream out_, err_;
};

TEST_F(PictureCommandTest, EachPictureAtItsSize) {
    const std::string root = dir_.path().toStdString();
    const struct {
        cli::Args args;
        const char* file;
        QSize size;
        QByteArray format;
    } cases[] = {
        {{"chart", "1984-02-05", "--time", "10:30", "--root", root}, "c.png", {700, 518}, "png"},
        {{"palaces", "1984-02-05", "--age", "30", "--root", root}, "p.bmp", {700, 489}, "bmp"},
        {{"fortune", "1984-02-05", "--female", "--root", root}, "f.jpg", {929, 279}, "jpeg"},
        {{"daily", "1984-02-05", "--year", "2000", "--month", "3", "--root", root},
         "d.png",
         {929, 227},
         "png"},
        {{"hetu"}, "h.png", {450, 450}, "png"},
        {{"luoshu", "--scale", "2"}, "l.png", {900, 900}, "png"},
    };
    for (const auto& c : cases) {
        cli::Args args = c.args;
        args.push_back("--out");
        args.push_back(File(c.file));
        ASSERT_EQ(Run(args), cli::kExitOk) << c.file << " " << err_.str();
        QImageReader reader(QString::fromStdString(File(c.file)));
        EXPECT_EQ(reader.format(), c.format) << c.file;
        EXPECT_EQ(reader.size(), c.size) << c.file;
    }
    ASSERT_EQ(Run({"hetu", "--out", File("h.pdf")}), cli::kExitOk);
    QFile pdf(QString::fromStdString(File("h.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4).startsWith("%PDF"));
}

TEST_F(PictureCommandTest, RefusesWhatItCannotDraw) {
    const std::string root = dir_.path().toStdString();
    EXPECT_EQ(Run({"chart", "1984-02-05", "--root", root}), cli::kExitUsage);  // no --out
    EXPECT_EQ(Run({"chart", "1984-02-05", "--root", root, "--out", File("a.gif")}),
              cli::kExitUsage);
    EXPECT_EQ(Run({"clouds", "--out", File("a.png")}), cli::kExitUsage);
    EXPECT_EQ(Run({"palaces", "1984-02-05", "--age", "151", "--out", File("a.png")}),
              cli::kExitUsage);
    EXPECT_EQ(Run({"daily", "1984-02-05", "--year", "0", "--out", File("a.png")}), cli::kExitUsage);
    EXPECT_EQ(Run({"hetu", "1984-02-05", "--out", File("a.png")}), cli::kExitUsage);
    // A month before the birth is refused with the window's message.
    EXPECT_EQ(Run({"daily", "1984-02-05", "--year", "1983", "--month", "5", "--root", root, "--out",
                   File("a.png")}),
              cli::kExitRefused);
    EXPECT_NE(err_.str().find("流日时间应当在出生日之后"), std::string::npos);
    EXPECT_EQ(Run({"chart", "1984-02-05", "--root", root, "--out", File("no/such/dir/a.png")}),
              cli::kExitRefused);
    EXPECT_EQ(Run({"--help"}), cli::kExitOk);
    EXPECT_NE(out_.str().find("bazi picture"), std::string::npos);
}

}  // namespace
}  // namespace bazi::picture::test
