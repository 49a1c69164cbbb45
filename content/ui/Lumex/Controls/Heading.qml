// A title in heavy ink. Long titles shrink to fit their width before they would wrap.
import QtQuick

Text {
    property bool onColour: false
    font.family: Theme.font
    font.weight: Theme.heavy
    font.pixelSize: Theme.textTitle
    minimumPixelSize: Theme.textSmall
    fontSizeMode: Text.HorizontalFit
    elide: Text.ElideRight
    color: onColour ? Theme.inkOnColour : Theme.ink
    textFormat: Text.StyledText
}
