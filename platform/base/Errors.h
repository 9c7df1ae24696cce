// The exceptions our stand-ins raise. Like the framework's, they carry the
// message the user sees; the application-level handler shows it as it is.
#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace morvane {

// A run-time failure with a user-facing message (a file that cannot be
// opened, a path that does not exist, an image that cannot be decoded).
class EMorvaneError : public std::runtime_error {
public:
    explicit EMorvaneError(const std::string& message) : std::runtime_error(message) {}
    explicit EMorvaneError(const QString& message) : std::runtime_error(message.toStdString()) {}
    explicit EMorvaneError(const char* message) : std::runtime_error(message) {}

    QString Message() const { return QString::fromUtf8(what()); }
};

// A value that cannot be converted or assigned ("Cannot assign a %s to a %s").
class EConvertError : public EMorvaneError {
public:
    using EMorvaneError::EMorvaneError;
};

// Reading or writing a published property failed ("Invalid property type: %s").
class EPropertyError : public EMorvaneError {
public:
    using EMorvaneError::EMorvaneError;
};

// A component given a name a form description could not hold.
class EComponentError : public EMorvaneError {
public:
    using EMorvaneError::EMorvaneError;
};

// A malformed form description; the message names the line.
class EReadError : public EMorvaneError {
public:
    using EMorvaneError::EMorvaneError;
};

// A class name that no factory is registered for.
class EClassNotFound : public EMorvaneError {
public:
    using EMorvaneError::EMorvaneError;
};

// The registry refused a read ("Invalid data type for '%s'").
class ERegistryException : public EMorvaneError {
public:
    using EMorvaneError::EMorvaneError;
};

// A control that cannot take the focus was asked to.
class EInvalidOperation : public EMorvaneError {
public:
    using EMorvaneError::EMorvaneError;
};

// A violated precondition: a programming error, never caused by input.
class EAssertionFailed : public std::logic_error {
public:
    explicit EAssertionFailed(const std::string& message) : std::logic_error(message) {}
    explicit EAssertionFailed(const char* message) : std::logic_error(message) {}
};

} // namespace morvane
