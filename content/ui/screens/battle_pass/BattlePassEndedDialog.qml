import QtQuick
import Lumex
import Lumex.Widgets

// The season is over: stay and look back at it, or go on to the next one.
Item {
    anchors.fill: parent

    Script {
        type: "BattlePassEndedDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, confirmButton: stay, cancelButton: next })
    }

    DialogFrame {
        id: frame
        cardWidth: 900
        cardHeight: 520

        Icon {
            id: picture
            key: "Icon_BattlePass"
            width: 120
            height: 120
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: picture.bottom
            anchors.topMargin: Theme.gap
            anchors.bottom: answers.top
            anchors.bottomMargin: Theme.gap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePass/EndedDesc" }) }
        }
        Row {
            id: answers
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            GameButton {
                id: stay
                objectName: "BattlePassEndedStay"
                colour: Theme.neutral
                width: 300
                Label {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePass/EndedStay" }) }
                }
            }
            GameButton {
                id: next
                objectName: "BattlePassNextSeason"
                width: 300
                Label {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePass/NextSeason" }) }
                }
            }
        }
    }
}
