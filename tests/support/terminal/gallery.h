#pragma once
// Renders widgets into <build>/gallery/<platform name>/<name>.png, so that a person can look at
// every window the tests build. A test program that links this applies the program's theme
// before its first test.

#include <QString>

class QWidget;

namespace testsupport {

// The folder of this run's pictures (created when missing).
QString galleryFolder();
// Renders the widget with QWidget::grab and writes it; returns the file's path, empty when the
// picture could not be written.
QString saveToGallery(QWidget &widget, const QString &name);

} // namespace testsupport
