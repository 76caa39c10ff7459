// Renders the application's icon as the PNG files of the sizes a desktop's icon theme holds. It runs while
// building, so the bitmaps always match the vectors they come from.
//
//   vorla_app_icon_renderer <output folder> <small artwork.svg> <artwork.svg> <size>...
//
// writes <output folder>/<size>.png for every size.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Up to this many pixels the mark is drawn from artwork made for small sizes: bolder strokes and a larger
// dot, which the full artwork would blur into the V.
constexpr int largestSmallSize = 24;

bool renderIcon(const QString& artwork, int size, const QString& file) {
    QSvgRenderer renderer(artwork);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(artwork));
        return false;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    if (!image.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: %s <output folder> <small artwork.svg> <artwork.svg> <size>...\n",
                     argv[0]);
        return 2;
    }
    const QDir output(arguments.at(1));
    for (const QString& argument : arguments.mid(4)) {
        bool isNumber = false;
        const int size = argument.toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(argument));
            return 2;
        }
        const QString& artwork = size <= largestSmallSize ? arguments.at(2) : arguments.at(3);
        if (!renderIcon(artwork, size, output.filePath(argument + QStringLiteral(".png")))) {
            return 1;
        }
    }
    return 0;
}
