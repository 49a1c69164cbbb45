// What the Qt backends need besides common.h.
#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtQml/QtQml>
#include <QtQuick/QtQuick>
