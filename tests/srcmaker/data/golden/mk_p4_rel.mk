CFLAGS       =  \
				-I. \
				-I./sub

LDFLAGS      =  
CC           =	cc 

LINKER       =	cc 

OBJS         =	app.o \
				mainwin.o \
				kinds.o \
				subpanel.o

PROGRAM      = app

SRCS         =	app.c \
				mainwin.c \
				kinds.c \
				./sub/subpanel.c

all:           $(PROGRAM)

$(PROGRAM):    $(OBJS)
				$(LINKER)  $(OBJS) -o $(PROGRAM) $(LDFLAGS)

clean:;        @rm -f $(OBJS) $(PROGRAM)
app.o:
				$(CC) -c $(CFLAGS) app.c
mainwin.o:
				$(CC) -c $(CFLAGS) mainwin.c
kinds.o:
				$(CC) -c $(CFLAGS) kinds.c
subpanel.o:
				$(CC) -c $(CFLAGS) ./sub/subpanel.c
