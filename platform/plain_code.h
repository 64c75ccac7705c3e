#pragma once
// Forced into every file of the plain libraries (the QtCore half of platform/,
// core/, scanner_link/ and webdb_client/ outside ui/; see CMakeLists.txt).
// They link no Qt Gui or Widgets, and their include path has no such folder;
// a header reached by its full path (<QtWidgets/QWidget>) still stops the
// build here, at the export macro every Gui and Widgets header defines.
#pragma GCC poison Q_GUI_EXPORT Q_WIDGETS_EXPORT
