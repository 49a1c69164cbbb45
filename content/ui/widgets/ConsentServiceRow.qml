import QtQuick
import Lumex
import Lumex.Widgets

// One service of the privacy choices: its name, what it does with the data, and its switch.
Item {
    id: row
    width: parent ? parent.width : 900
    height: Math.max(texts.height, choice.height) + Theme.gap

    Script { type: "ConsentServiceRow"; fields: ({ nameText: name, purposeText: purpose, toggle: choice }) }

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: choice.left
        anchors.rightMargin: Theme.spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Label { id: name; width: parent.width; font.pixelSize: Theme.textSize; font.bold: true; wrapMode: Text.WordWrap }
        Label { id: purpose; width: parent.width; font.pixelSize: Theme.smallTextSize; color: Theme.muted; wrapMode: Text.WordWrap }
    }
    Toggle {
        id: choice
        objectName: "consentToggle"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
