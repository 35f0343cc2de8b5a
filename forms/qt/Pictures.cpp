// Loading the compiled-in pictures; a JPEG needs Qt's image plugin, so loading can fail at start-up.
#include "Pictures.hpp"

#include <stdexcept>

namespace forms::qt {
namespace {

// Reads each picture once, while Pictures is being constructed, and afterwards hands copies or
// references out by Picture value. Qt reports a missing resource or an image it cannot decode only
// as a null pixmap, so load turns that into an exception; a Pictures that exists therefore holds
// all three images.
QPixmap load(const char* path, const char* what) {
    QPixmap pixmap(QString::fromLatin1(path));
    if (pixmap.isNull())
        throw std::runtime_error(std::string("cannot load ") + what + " (" + path +
                                 "; is Qt's image format plugin installed?)");
    return pixmap;
}

} // namespace

Pictures::Pictures()
    : icon32_(load(":/pictures/icon/gromfpad-32.png", "the program icon's 32 x 32 image")),
      icon16_(load(":/pictures/icon/gromfpad-16.png", "the program icon's 16 x 16 image")),
      backdrop_(load(":/pictures/backdrop/backdrop.jpg", "the About backdrop")) {}

QIcon Pictures::icon(Picture picture) const {
    QIcon icon;
    if (picture == Picture::ProgramIcon) {
        icon.addPixmap(icon16_);
        icon.addPixmap(icon32_);
    } else if (picture == Picture::AboutBackdrop) {
        icon.addPixmap(backdrop_);
    }
    return icon;
}

// The reference points into this object and lasts only as long as it does. Nothing is ever loaded
// into none_.
const QPixmap& Pictures::pixmap(Picture picture) const {
    switch (picture) {
    case Picture::ProgramIcon:
        return icon32_;
    case Picture::AboutBackdrop:
        return backdrop_;
    case Picture::None:
        break;
    }
    return none_;
}

} // namespace forms::qt
