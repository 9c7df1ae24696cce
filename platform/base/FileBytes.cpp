#include "platform/base/FileBytes.h"

#include "platform/base/Errors.h"

#include <QSaveFile>

namespace morvane {

void WriteFileBytes(const QString& fileName, const std::vector<std::uint8_t>& bytes) {
    // Written aside and renamed into place, so a failed write never leaves a
    // half-written file where a good one was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EMorvaneError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit()) {
        throw EMorvaneError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
    }
}

} // namespace morvane
