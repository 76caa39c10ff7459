#include "App/ApplicationIcon.h"

#include <QDirIterator>

namespace vorla {

QIcon applicationIcon() {
    // The build renders one bitmap per size from the mark's vectors, small sizes from their own artwork.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons/app"), {QStringLiteral("*.png")}, QDir::Files);
    while (sizes.hasNext()) {
        icon.addFile(sizes.next());
    }
    return icon;
}

} // namespace vorla
