// The duck pictures: bitmap resources of the program, found by name as the window system finds them.
#pragma once

#include <QString>

#include "picture.h"

// The picture stored under the given name in the program's picture resources, whatever the case of
// either name; an empty picture when there is none.
doppler::Picture loadPictureResource(const QString& name);
