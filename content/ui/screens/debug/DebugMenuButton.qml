import QtQuick
import Lumex

// One action of the debug menu's miscellaneous section; the section writes its label.
Button {
    // As many columns as the section's width holds, sharing it out.
    readonly property int columns: parent ? Math.max(1, Math.floor((parent.width + Theme.gap) / (560 + Theme.gap))) : 1
    width: parent ? (parent.width - (columns - 1) * Theme.gap) / columns : 560
    height: 72
    colour: Theme.testerButton
    caption.font.pixelSize: Theme.testerTextSize
}
