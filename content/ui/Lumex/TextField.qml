import QtQuick

// One line of text that the player types.
Rectangle {
    id: field
    readonly property string kind: "TextField"
    property alias text: input.text
    property alias placeholder: hint.text
    signal textEdited()
    signal accepted()

    implicitWidth: 420
    implicitHeight: Theme.controlHeight
    radius: Theme.radius
    color: Theme.card
    border.color: input.activeFocus ? Theme.premium : Theme.lip
    border.width: 4

    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        verticalAlignment: TextInput.AlignVCenter
        color: Theme.ink
        font.family: Theme.font
        font.weight: Font.Black
        font.pixelSize: Theme.textSize
        enabled: field.enabled
        clip: true
        onTextEdited: field.textEdited()
        onAccepted: field.accepted()
    }
    Text {
        id: hint
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        visible: input.text.length === 0
        color: Theme.muted
        font: input.font
    }
}
