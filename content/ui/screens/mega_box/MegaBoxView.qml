import QtQuick
import Lumex
import Lumex.Widgets

// The mega box: the title, the counters and the close at the top; the row of stage cards; and the final box, with its
// progress and claim until it is claimed, and the time the box has left.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "MegaBoxView"
        fields: ({ closeScreenBtn: close, megaBoxStagesContainer: stages, currencyWidgetController: currencies,
                   megaBoxInProgressComponent: inProgress, megaBoxCompletedComponent: completedBox,
                   noVideoText: noVideo })
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.tray }
            GradientStop { position: 1; color: Theme.trayLip }
        }
        MouseArea { anchors.fill: parent }
    }

    Row {
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Icon { key: "Icon_MegaBox"; width: 64; height: 64; anchors.verticalCenter: parent.verticalCenter }
        Heading {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            wrapMode: Text.NoWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/MegaBox/Title" }) }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        CurrencyBar { id: currencies; objectName: "MegaBoxCurrencies"; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; objectName: "MegaBoxClose"; anchors.verticalCenter: parent.verticalCenter; Script { type: "UIButton" } }
    }

    Label {
        id: noVideo
        visible: false
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.spacing + Theme.controlHeight + Theme.gap
        width: Math.min(implicitWidth, parent.width - 2 * Theme.spacing)
        horizontalAlignment: Text.AlignHCenter
        color: Theme.onColour
        wrapMode: Text.WordWrap
    }

    Row {
        id: content
        anchors.centerIn: parent
        anchors.verticalCenterOffset: Theme.controlHeight / 2
        spacing: Theme.spacing * 2
        readonly property real cardScale: Math.min(1, (root.width - 2 * Theme.spacing - finalBox.width - spacing) / Math.max(1, stages.width))

        Item {
            width: stages.width * content.cardScale
            height: finalBox.height
            Row {
                id: stages
                readonly property string kind: "Group"
                height: 400
                spacing: Theme.gap
                scale: content.cardScale
                transformOrigin: Item.Left
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Card {
            id: finalBox
            width: 440
            height: 560
            // Until it is claimed.
            Column {
                id: inProgress
                anchors.fill: parent
                anchors.margins: Theme.gap
                spacing: Theme.gap
                Script {
                    type: "MegaBoxInProgressComponent"
                    fields: ({ chestImage: chest, claimAdBtn: claimBox, timerGroup: boxTimer, progressTxt: progressText,
                               timeTxt: boxTime, progressWidget: progressBar, goalTxt: goal })
                }
                Row {
                    id: boxTimer
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    Icon { key: "Icon_Clock"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: boxTime; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; wrapMode: Text.NoWrap }
                }
                AddressableIcon { id: chest; width: 200; height: 200; anchors.horizontalCenter: parent.horizontalCenter }
                Label {
                    id: goal
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.muted
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.WordWrap
                }
                Item {
                    width: parent.width
                    height: 40
                    MeterFill { id: progressBar; width: parent.width - 150; height: 26; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: progressText; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
                }
                GameButton {
                    id: claimBox
                    objectName: "MegaBoxClaim"
                    width: parent.width
                    variant: "collect"
                    Label {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -Theme.lipHeight / 2
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/MegaBox/Open" }) }
                    }
                }
            }
            // Once claimed.
            Column {
                id: completedBox
                visible: false
                anchors.fill: parent
                anchors.margins: Theme.gap
                spacing: Theme.gap
                Script { type: "MegaBoxCompletedComponent"; fields: ({ chestImage: doneChest, collectedTxt: collected, timeTxt: doneTime }) }
                AddressableIcon { id: doneChest; width: 200; height: 200; anchors.horizontalCenter: parent.horizontalCenter }
                Heading {
                    id: collected
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.textSize
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/MegaBox/Collected" }) }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    Icon { key: "Icon_Clock"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: doneTime; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; wrapMode: Text.NoWrap }
                }
            }
        }
    }
}
