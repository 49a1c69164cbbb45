import QtQuick

// Where toasts show: over the screens and the dialogs, taking no input.
Item {
    anchors.fill: parent
}
