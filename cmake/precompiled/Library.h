// What most files of a library include, parsed once per target in a build
// that precompiles headers (MORVANE_PCH). Each Qt part only where the target
// uses that Qt module, so Qt-free targets stay free of Qt.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<QString>)
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#endif
#if __has_include(<QImage>)
#include <QImage>
#include <QPainter>
#endif
#if __has_include(<QWidget>)
#include <QApplication>
#include <QWidget>
#endif
