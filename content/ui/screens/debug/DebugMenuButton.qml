import QtQuick
import Lumex

// One action of the debug menu's miscellaneous section; the section writes its label.
Button {
    width: 560
    height: 72
    colour: Theme.testerButton
    caption.font.pixelSize: Theme.testerTextSize
}
