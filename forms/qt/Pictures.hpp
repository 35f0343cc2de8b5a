// The pictures the program ships, loaded once from the resources compiled into the program.
#pragma once

#include "forms/core/Design.hpp"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace forms::qt {

class Pictures {
public:
    // Throws std::runtime_error naming a picture that cannot be loaded.
    Pictures();

    // A window's icon: the program icon with both its images.
    QIcon icon(Picture picture) const;
    // What a window's background or a picture control shows; null for Picture::None.
    const QPixmap& pixmap(Picture picture) const;

private:
    QPixmap icon32_, icon16_, backdrop_, none_;
};

} // namespace forms::qt
