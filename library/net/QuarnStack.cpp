/*
 * Builds the protocol on the member transport and then the store on the protocol, handing both the
 * clock; the destructor frees them in reverse order, store first.
 */
#include "QuarnStack.h"

#include "NetStore.h"
#include "QuarnProtocol.h"

QuarnStack::QuarnStack(int kind, int area, int number, const QuarnNetOptions &options)
    : m_io(kind, area, number, options)
{}

QuarnStack::~QuarnStack()
{
    delete m_store;
    m_store = nullptr;
    delete m_protocol;
    m_protocol = nullptr;
}

void QuarnStack::create(const LumoClock *clock, ReglementDB *reglement)
{
    m_protocol = new QuarnProtocol(&m_io);
    m_protocol->setClock(clock);
    m_store = new NetStore(m_protocol, clock);
    m_store->reglement = reglement;
}
