import QtQuick

// Text in the game's tags; code sets it through the label widget.
Text {
    readonly property string kind: "Label"
    color: Theme.ink
    font.family: Theme.font
    font.weight: Font.Black
    font.pixelSize: Theme.textSize
    textFormat: Text.RichText
    wrapMode: Text.WordWrap
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: 22
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
