import QtQuick

// Where screens and windows open, filling the canvas under the dialogs.
Item {
    anchors.fill: parent
}
