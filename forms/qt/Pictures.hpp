// The pictures a program ships, loaded from the resources compiled into it, each once.
#pragma once

#include "forms/core/Design.hpp"

#include <QIcon>
#include <QPixmap>

#include <map>
#include <vector>

namespace forms::qt {

class Pictures {
public:
    // Loads the picture's files from :/pictures/ if they are not loaded yet; throws std::runtime_error
    // naming a file that cannot be loaded. Nothing for none.
    void load(const Picture* picture);

    // A window's icon, with every image of it; the picture must be loaded.
    QIcon icon(const Picture* picture) const;
    // The picture at its own size; null for none and for a picture not loaded.
    const QPixmap& pixmap(const Picture* picture) const;

private:
    std::map<const Picture*, std::vector<QPixmap>> images_; // as its files are listed
    QPixmap none_;
};

} // namespace forms::qt
