// Loading the compiled-in pictures; a JPEG needs Qt's image plugin, so loading can fail at start-up.
#include "Pictures.hpp"

#include <QString>

#include <stdexcept>

namespace forms::qt {

void Pictures::load(const Picture* picture) {
    if (!picture || images_.count(picture)) return;
    std::vector<QPixmap> images;
    for (const PictureFile& file : picture->files) {
        const std::string path = ":/pictures/" + file.name;
        QPixmap image(QString::fromStdString(path));
        if (image.isNull())
            throw std::runtime_error("cannot load " + picture->what + " (" + path +
                                     "; is Qt's image format plugin installed?)");
        images.push_back(image);
    }
    // Stored only once every file has loaded: a throw above leaves no entry, so a later call tries
    // the whole picture again.
    images_.emplace(picture, std::move(images));
}

QIcon Pictures::icon(const Picture* picture) const {
    QIcon icon;
    // A picture that was never loaded gives an empty icon, not an error.
    if (auto loaded = images_.find(picture); loaded != images_.end())
        for (const QPixmap& image : loaded->second)
            icon.addPixmap(image);
    return icon;
}

const QPixmap& Pictures::pixmap(const Picture* picture) const {
    auto loaded = images_.find(picture);
    if (loaded == images_.end()) return none_;
    // Images lie in the order of the files, so one index serves both: with a width of 32 and files
    // of 16, 32 and 48 pixels, this returns image 1.
    for (std::size_t at = 0; at < picture->files.size(); ++at)
        if (picture->files[at].pixels == picture->width) return loaded->second[at];
    // With no file of that width, the first listed stands in, unscaled.
    return loaded->second.empty() ? none_ : loaded->second.front();
}

} // namespace forms::qt
