#pragma once

// The figures of a starter's sheet, as the sheet tests set them.

#include "Starter_t.h"

#include <QMap>
#include <QString>

#include <cstring>

// Figure codes by their position on the sheet, the first being 1.
using Codes = QMap<int, QString>;

inline void setCodes(Starter_t &s, const Codes &codes)
{
    for (auto it = codes.constBegin(); it != codes.constEnd(); ++it)
        std::strncpy(s.u[it.key() - 1], it.value().toLatin1().constData(), sizeof s.u[0]);
}
