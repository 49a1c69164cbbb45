import QtQuick
import Lumex

// A line of text in a diagnostic panel, styled through the element shortcuts. Its margins are kept for the box that
// lays it out; its padding is the text's own.
Text {
    readonly property string kind: "Label"
    property alias fontSize: label.font.pixelSize
    property alias paddingTop: label.topPadding
    property alias paddingRight: label.rightPadding
    property alias paddingBottom: label.bottomPadding
    property alias paddingLeft: label.leftPadding
    property real marginTop: 0
    property real marginRight: 0
    property real marginBottom: 0
    property real marginLeft: 0

    id: label
    width: parent ? parent.width - (parent.leftPadding || 0) - (parent.rightPadding || 0) : implicitWidth
    color: Theme.testerText
    font.family: Theme.font
    font.pixelSize: Theme.testerTextSize
    wrapMode: Text.Wrap
}
