// Body text: muted by default, wrapping within its width.
import QtQuick

Text {
    property bool strong: false
    property bool onColour: false
    font.family: Theme.font
    font.weight: strong ? Theme.heavy : Theme.bold
    font.pixelSize: Theme.textBody
    minimumPixelSize: Theme.textSmall
    fontSizeMode: Text.HorizontalFit
    wrapMode: Text.WordWrap
    maximumLineCount: 3
    elide: Text.ElideRight
    color: onColour ? Theme.inkOnColour : (strong ? Theme.ink : Theme.muted)
    textFormat: Text.StyledText
}
