import QtQuick

// Where dialogs open: over the screens, filling the canvas.
Item {
    anchors.fill: parent
}
