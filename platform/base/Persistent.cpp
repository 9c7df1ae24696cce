/*
 * Copies between objects by double dispatch: Assign asks the source to write itself into the
 * target through AssignTo, and where neither is overridden the call ends in AssignError, which
 * throws.
 */
#include "platform/base/Persistent.h"

#include "platform/base/Errors.h"

namespace morvane {

void TPersistent::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        AssignError(nullptr);
    }
    Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) {
    // Called on Dest so that the message names this object as the source and Dest as the target.
    Dest->AssignError(this);
}

void TPersistent::AssignError(const QObject* Source) const {
    const QString sourceName = Source != nullptr ? ClassName(Source) : QStringLiteral("nil");
    throw EConvertError(
        QStringLiteral("Cannot assign a %1 to a %2").arg(sourceName, ClassName(this)));
}

QString ClassName(const QMetaObject* meta) {
    if (meta == nullptr) {
        return {};
    }
    const QString full = QString::fromLatin1(meta->className());
    const qsizetype colon = full.lastIndexOf(QLatin1String("::"));
    // "morvane::TTimer" has its colons at 7, so mid(9) gives "TTimer".
    return colon < 0 ? full : full.mid(colon + 2);
}

QString ClassName(const QObject* object) {
    return object != nullptr ? ClassName(object->metaObject()) : QString();
}

} // namespace morvane
