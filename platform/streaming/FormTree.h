// The object tree a form description parses to (FormParser.h), before any
// component exists; FormBuilder.h makes the components from it.
#pragma once

#include "platform/base/Errors.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morvane {

struct FormValue {
    enum class Kind { Integer, Float, String, Identifier, Set, List };
    Kind kind = Kind::Integer;
    qint64 integer = 0;
    double real = 0;
    QString text;           // string contents or identifier
    QStringList elements;   // set members
    QList<FormValue> items; // list items
    int line = 0;
};

struct FormProperty {
    QString path; // "Font.Name": nested properties joined by dots
    FormValue value;
    int line = 0;
};

struct FormObject {
    QString name; // empty for "object TFoo"
    QString className;
    QList<FormProperty> properties;
    QList<FormObject> children;
    int line = 0;
};

// Every reading error names the line of the description it is about.
[[noreturn]] inline void FailAtLine(int line, const QString& message) {
    throw EReadError(QStringLiteral("Form description line %1: %2").arg(line).arg(message));
}

} // namespace morvane
