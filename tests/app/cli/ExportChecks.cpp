/*
 * Runs external programs to completion and reads exported files back with the poppler command-line
 * tools: text, image count, document info and a rendered page. OutputOf runs each tool and checks
 * its exit; PdfPage renders with anti-aliasing off so that PixelsOfColor can count exact colour
 * matches.
 */
#include "app/cli/ExportChecks.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

QByteArray OutputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The checks are EXPECT, not ASSERT, so on a failure the test goes on and gets whatever output
    // there was.
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString PdfText(const QString& pdf) {
    return QString::fromUtf8(
        OutputOf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

int PdfImageCount(const QString& pdf) {
    const QList<QByteArray> lines =
        OutputOf(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).trimmed().split('\n');
    // Two lines of column heads, then a line per image.
    return lines.size() - 2;
}

QString PdfInfo(const QString& pdf) {
    return QString::fromUtf8(OutputOf(QStringLiteral("pdfinfo"), {pdf}));
}

QImage PdfPage(const QString& pdf, int dpi) {
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("page"));
    // Anti-aliasing is off for text and vectors so drawn lines keep their exact colour;
    // -singlefile writes base.png with no page-number suffix.
    OutputOf(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"), QStringLiteral("no"),
              QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), pdf, base});
    // The image is loaded before the temporary folder is removed on return.
    return QImage(base + QStringLiteral(".png"));
}

int PixelsOfColor(const QImage& image, const QColor& color) {
    // RGB32 gives every pixel one QRgb with full alpha, as color.rgb() has, so equal colours
    // compare equal whatever the source format.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = color.rgb();
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            count += line[x] == wanted ? 1 : 0;
    }
    return count;
}
