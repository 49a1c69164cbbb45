import QtQuick
import Lumex

// A button in a tester section, as wide as the section.
Button {
    width: parent ? parent.width : 400
    height: Theme.testerRowHeight
    colour: Theme.testerButton
    caption.font.pixelSize: Theme.testerTextSize
    caption.minimumPixelSize: 12
}
