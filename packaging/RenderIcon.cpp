// Build tool: renders the program icon's SVG into the PNG sizes of the desktop's icon theme.
//   titokvar_render_icon PICTURE.svg OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/<SIZE>x<SIZE>/apps/titokvar.png for every size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {
bool RenderOne(QSvgRenderer& renderer, const QString& folder, int size)
{
    // Premultiplied ARGB filled with transparent, so whatever the SVG leaves unpainted stays
    // see-through in the PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The SVG is drawn into the whole size-by-size square.
    renderer.render(&painter, QRectF(0, 0, size, size));
    // The painter must end before the image is saved, so that all drawing has reached it.
    painter.end();

    // The size fills %2 twice: size 48 gives OUTPUT_FOLDER/48x48/apps.
    const QString appsFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    // mkpath also makes missing parent folders and succeeds on an existing one; a false from
    // either step fails this size.
    return QDir().mkpath(appsFolder) && image.save(appsFolder + QStringLiteral("/titokvar.png"), "PNG");
}
} // namespace

int main(int argc, char* argv[])
{
    // Needs the picture, the folder and at least one size; status 2 marks wrong usage, apart from
    // 1 for a failed read or write.
    if (argc < 4) {
        std::fputs("usage: titokvar_render_icon PICTURE.svg OUTPUT_FOLDER SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "titokvar_render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool number = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&number);
        // A non-number, zero or negative size stops the run with status 1, and the sizes before it
        // stay written.
        if (!number || size <= 0 || !RenderOne(renderer, folder, size)) {
            std::fprintf(stderr, "titokvar_render_icon: cannot write size %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
